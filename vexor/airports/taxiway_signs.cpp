#include "taxiway_signs.h"

#include "run.h"

// Not written yet: signs stay pending.
void attach_taxiway_signs(Run&, double, double) {}
