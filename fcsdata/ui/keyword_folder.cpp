/*
 * Points to a Qt resource folder, marked by the leading ":/".
 */
#include "fcsdata/ui/keyword_folder.h"

QString DefaultKeywordDir() { return QStringLiteral(":/cytoquill/keywords/"); }
