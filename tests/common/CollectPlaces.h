#pragma once
// A place sink that keeps every place it is given, for tests that look at them afterwards.
#include <utility>
#include <vector>

#include "search/places/PlaceFinder.h"

struct CollectPlaces : places::PlaceSink {
  std::vector<places::Place> places;
  bool Take(places::Place&& place) override {
    places.push_back(std::move(place));
    return true;
  }
};
