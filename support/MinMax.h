#pragma once
// Smallest or largest of a non-empty list of values; of equal values the first wins.
#include <initializer_list>

template <typename T>
T MinOf(std::initializer_list<T> values) {
  auto it = values.begin();
  T best = *it;
  for (++it; it != values.end(); ++it)
    if (*it < best) best = *it;
  return best;
}

template <typename T>
T MaxOf(std::initializer_list<T> values) {
  auto it = values.begin();
  T best = *it;
  for (++it; it != values.end(); ++it)
    if (best < *it) best = *it;
  return best;
}
