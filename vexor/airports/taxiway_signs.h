// Taxiway signs: stored as scenery objects, written inside the airport
// that takes them.
#ifndef VEXOR_TAXIWAY_SIGNS_H
#define VEXOR_TAXIWAY_SIGNS_H

#include <cstdint>

struct ListNode;
struct Run;

// What one airport has been offered: after its first offer, a later one
// can only find signs kept since, and signs are kept by scenery object
// sections, never while an airport is written.  So the later offers of an
// airport cost nothing unless SignList has grown.
struct SignOffer {
  bool made = false;
  const ListNode* last = nullptr;  // SignList's last node at that offer
};

// Offers every pending taxiway sign to the airport at (lat, lon) and
// writes those it takes, in the order of SignList.  An airport takes a
// pending sign that lies within 0.5 degrees of it in latitude and in
// longitude and less than 6000 m away; a sign it does not take stays
// pending for the airports after it.  Called after every sub-record of an
// airport, with the same `offer` for the whole airport.
void attach_taxiway_signs(Run& run, double lat, double lon, SignOffer& offer);

// Writes the TaxiwaySign elements of the sign object at `offset`.
void write_taxiway_signs(Run& run, std::uint64_t offset);

struct SignPosition {
  double lat;
  double lon;
};

// The point `east` and `north` metres from (lat, lon), in degrees.
SignPosition offset_position(double lat, double lon, double east, double north);

#endif
