#pragma once

#include <QString>

// Path of a file below ../shared/testdata (read in place, never copied into the repository).
QString TestDataPath(const QString &relative);
