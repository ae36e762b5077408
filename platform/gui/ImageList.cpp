/*
 * Keeps icons in a Store that several ImageLists of different sizes can share, and draws them with
 * an overlay into pixmaps that each list caches by image and overlay. A registry of living lists
 * lets FromHandle turn a handle back into a list only while that list exists. SetOverlayImage
 * bumps the store's version, which every sharing list compares on its next Pixmap call before
 * using its cache.
 */
#include "platform/gui/ImageList.h"

#include <set>

#include <QPainter>

namespace platform {
namespace {
std::set<const ImageList*>& Living() {
  static std::set<const ImageList*> lists;
  return lists;
}
}  // namespace

ImageList::ImageList(QSize iconSize, QObject* parent)
    : ImageList(iconSize, std::make_shared<Store>(), parent) {}

ImageList::ImageList(QSize iconSize, std::shared_ptr<Store> store, QObject* parent)
    : QObject(parent), m_size(iconSize), m_store(store ? std::move(store) : std::make_shared<Store>()) {
  // Registered here and removed in the destructor, so the handle of a destroyed list yields null.
  Living().insert(this);
}

ImageList::~ImageList() { Living().erase(this); }

ImageList* ImageList::FromHandle(intptr_t handle) {
  auto* list = reinterpret_cast<ImageList*>(handle);
  return Living().count(list) ? list : nullptr;
}

int ImageList::Add(const QIcon& icon) {
  m_store->icons.push_back(icon);
  return Count() - 1;
}

QIcon ImageList::Icon(int index) const {
  if (index < 0 || index >= Count()) return {};
  return m_store->icons[static_cast<size_t>(index)];
}

bool ImageList::SetOverlayImage(int imageIndex, int overlay) {
  // Overlay 0 is never stored, so Pixmap with overlay 0 draws no emblem.
  if (overlay < 1 || overlay > 15 || imageIndex < 0 || imageIndex >= Count()) return false;
  m_store->overlays[overlay] = imageIndex;
  ++m_store->overlayVersion;
  return true;
}

QPixmap ImageList::Pixmap(int index, int overlay) const {
  if (index < 0 || index >= Count()) return {};
  if (m_cacheVersion != m_store->overlayVersion) {
    m_cache.clear();
    m_cacheVersion = m_store->overlayVersion;
  }
  auto key = std::make_pair(index, overlay);
  auto hit = m_cache.find(key);
  // The cache is keyed by index; icons are only ever appended, so an entry stays right.
  if (hit != m_cache.end()) return hit->second;
  QPixmap pm = Icon(index).pixmap(m_size);
  auto ov = m_store->overlays.find(overlay);
  if (!pm.isNull() && ov != m_store->overlays.end()) {
    QPixmap emblem = Icon(ov->second).pixmap(m_size / 2);
    QPainter p(&pm);
    // The emblem is half the size and sits at the lower left: for a 32-pixel icon at ratio 1 it is
    // 16 pixels high, drawn at y = 32 - 16 = 16.
    p.drawPixmap(0, pm.height() / pm.devicePixelRatio() - emblem.height() / emblem.devicePixelRatio(), emblem);
  }
  m_cache.emplace(key, pm);
  return pm;
}

}  // namespace platform
