#pragma once
// The loader interface the editor component hands out for SCI_CREATELOADER:
// a new document, filled without an editor and without undo history, that
// an editor then shows with SCI_SETDOCPOINTER. The Qt port installs no
// header for it; this declares the documented methods in their documented
// order (the object is the component's own; only its table of methods is
// used). Private to the preview window.

#include <cstddef>

namespace pyrax {

class IScintillaLoader {
public:
    // Drops one reference; the document is freed with the last one.
    virtual int Release() = 0;
    // Appends `length` bytes; SC_STATUS_OK or a failure status.
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    // The filled document, for SCI_SETDOCPOINTER; the reference stays.
    virtual void* ConvertToDocument() = 0;

protected:
    ~IScintillaLoader() = default;
};

} // namespace pyrax
