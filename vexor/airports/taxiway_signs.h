// Taxiway signs: stored as scenery objects, written inside the airport
// that takes them.
#ifndef VEXOR_TAXIWAY_SIGNS_H
#define VEXOR_TAXIWAY_SIGNS_H

struct Run;

// Offers every pending taxiway sign to the airport at (lat, lon) and
// writes those it takes.  Called after every sub-record of an airport.
void attach_taxiway_signs(Run& run, double lat, double lon);

#endif
