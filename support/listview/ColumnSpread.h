#pragma once
// Shares the room a list view has to the right of its last column among some of its columns, each
// by its weight, so that a wider window shows more of the texts rather than empty space. When the
// list becomes narrower again the columns go back to their widths, never below them. A column the
// user resizes keeps its width: the widths then are the ones the room is counted from.
#include <QObject>
#include <vector>

namespace platform {
class ListView;
}

class ColumnSpread : public QObject {
 public:
  struct Share {
    int column;  // 0-based
    int weight;
  };
  // The first share takes what division leaves over.
  ColumnSpread(platform::ListView& list, std::vector<Share> shares);

  // The columns' present widths are their own from now on (call it when the columns are made);
  // the room there is is shared at once.
  void TakeWidths();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Spread();
  void ColumnResized();
  void KeepPresentWidths();

  platform::ListView& m_list;
  std::vector<Share> m_shares;
  std::vector<int> m_own;  // pixels, per column
  bool m_spreading = false;
};
