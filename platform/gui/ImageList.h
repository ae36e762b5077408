#pragma once
// An image list: icons of one size addressed by index, plus overlay images (overlay 1 to 15 name an
// image of the list that is drawn over another one). Image lists may share their icons: the
// system's small and large lists are two sizes of one shared icon list. A list view never owns
// the image lists it shows.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>

namespace platform {

class ImageList : public QObject {
  Q_OBJECT
 public:
  struct Store {
    std::vector<QIcon> icons;
    std::map<int, int> overlays;  // overlay number -> image index
    uint64_t overlayVersion = 0;   // lets every list sharing the store drop its drawn overlays
  };

  explicit ImageList(QSize iconSize, QObject* parent = nullptr);
  // A list over icons shared with other lists.
  ImageList(QSize iconSize, std::shared_ptr<Store> store, QObject* parent = nullptr);
  ~ImageList() override;

  int Add(const QIcon& icon);  // the new image's index
  int Count() const { return static_cast<int>(m_store->icons.size()); }
  QIcon Icon(int index) const;
  QSize IconSize() const { return m_size; }
  bool SetOverlayImage(int imageIndex, int overlay);
  // The image at its size with an overlay (0: none) drawn over its lower left corner.
  QPixmap Pixmap(int index, int overlay = 0) const;

  intptr_t Handle() const { return reinterpret_cast<intptr_t>(this); }
  // The list of a handle, null for a handle that names no living list.
  static ImageList* FromHandle(intptr_t handle);

 private:
  QSize m_size;
  std::shared_ptr<Store> m_store;
  mutable std::map<std::pair<int, int>, QPixmap> m_cache;
  mutable uint64_t m_cacheVersion = 0;
};

}  // namespace platform
