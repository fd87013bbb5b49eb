#include "kit/base/windowbuffer.h"

#include "runtime/system/hugepages.h"

#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <thread>

namespace pyrax {

void PrepareWindowBuffer(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    QBackingStore* store = window->backingStore();
    if (!store)
        return;
    if (store->size() != window->size())
        store->resize(window->size());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (!image || image->isNull())
        return;
    // The worker only advises the kernel: the contents stay as they are, so
    // the paint may begin while it runs. Should the buffer be replaced
    // meanwhile (the window resized), the advice fails or backs pages that
    // are no longer used; neither changes any memory's contents.
    void* const data = const_cast<uchar*>(image->constBits());
    const auto bytes = static_cast<std::size_t>(image->sizeInBytes());
    std::thread([data, bytes] { PopulatePagesForWriting(data, bytes); }).detach();
}

} // namespace pyrax
