#pragma once

class tMyClassFactory;

// Registers every page-object class (the plots, statistics tables, text boxes, pictures and
// the event-value grid) under its class code. Called once at start-up, next to
// RegisterDocumentClasses, on the factory the documents are given.
void RegisterPageObjectClasses(tMyClassFactory &factory);
