// Name lists and the object-name catalogue.
#ifndef VEXOR_NAMES_H
#define VEXOR_NAMES_H

struct Run;

// Loads "objfile.txt" (or whatever path is given) into the object-name
// catalogue; a missing or empty file is reported and the run goes on.
void load_object_catalogue(Run& run, const char* path);

#endif
