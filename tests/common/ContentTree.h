#pragma once
// A tree for content searches run on several threads: the text "Nadel" in files spread across
// folders and levels, files of mixed sizes (some larger than one read piece, some holding it only
// near their end or across a piece border), files without it, a FIFO and a symbolic link to a hit.
// Tests search it for kContentTreeNeedle and compare the runs with one another.
#include <set>
#include <string>

#include "tests/common/TestDir.h"

inline constexpr const char* kContentTreeNeedle = "nadel";

// The relative path of small file i.
inline std::string ContentTreeSmallFile(int i) {
  std::string name = "viele/d";
  name += std::to_string(i);
  return name;
}

// smallFiles: how many small files the folder "viele" holds (every seventh a hit), so that a test
// can give a tree with more entries than a run's buffer holds at once.
inline void MakeContentTree(const TestDir& dir, int smallFiles) {
  constexpr size_t kPiece = 256 * 1024;
  dir.File("oben.txt", "Die Nadel im Heuhaufen");
  dir.File("heu.txt", "nur Heu");
  dir.File("leer.txt", "");
  dir.File("a/treffer.txt", "NADEL");
  dir.File("a/kein.txt", "Nagel");
  dir.File("a/b/c/tief.txt", "ganz unten eine nadel");
  dir.File("a/b/c/tief-kein.txt", "ganz unten nichts");
  dir.File("a/b/d/.versteckt", "Nadel");
  dir.File("gross/am-ende.bin", std::string(3 * kPiece + 1000, 'x') + "NADEL");
  std::string start(4 * kPiece, 'x');
  start.replace(0, 5, "NADEL");
  dir.File("gross/am-anfang.bin", start);
  std::string border(kPiece + 100, 'x');
  border.replace(kPiece - 2, 5, "NADEL");
  dir.File("gross/ueber-grenze.bin", border);
  dir.File("gross/ohne.bin", std::string(3 * kPiece + 7, 'x'));
  dir.Fifo("a/fifo");
  dir.Symlink("treffer.txt", "a/verweis");
  for (int i = 0; i < smallFiles; ++i) {
    // Sizes from a few bytes to a few KB; the hit sits at the end of the larger ones.
    std::string content(static_cast<size_t>((i % 5) * 700), 'h');
    if (i % 7 == 3) content += "Nadel";
    dir.File(ContentTreeSmallFile(i), content);
  }
}

// The entries of MakeContentTree that hold the text (relative paths): the link to a hit too; never a
// folder, the FIFO or a file without it.
inline std::set<std::string> ContentTreeHits(int smallFiles) {
  std::set<std::string> hits = {"oben.txt",           "a/treffer.txt",         "a/b/c/tief.txt",
                                "a/b/d/.versteckt", "gross/am-ende.bin",    "gross/am-anfang.bin",
                                "gross/ueber-grenze.bin", "a/verweis"};
  for (int i = 3; i < smallFiles; i += 7) hits.insert(ContentTreeSmallFile(i));
  return hits;
}
