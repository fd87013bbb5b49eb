#pragma once
// Editor documents built away from the main thread: a 40 MB text goes into
// a document of its own on a worker, and the editor then only switches to
// it, which costs the main thread no copy and no zero-filled buffer. The
// documents carry no style bytes (the preview editors use no styling).

#include "engine/processing/previewdisplay.h"

#include <memory>

class QsciScintillaBase;

namespace pyrax {

// A loader of a new document with room for `bytes` UTF-8 bytes, made through
// `factory` (any editor: it only creates the document, and may be called
// from any thread while `factory` lives); null when the component cannot
// make one. The finished document is freed with its last owner.
std::unique_ptr<IEditorDocumentLoader> NewEditorDocumentLoader(const QsciScintillaBase* factory, qsizetype bytes);

// The document pointer of a loaded document, for SCI_SETDOCPOINTER.
void* EditorDocumentPointer(const std::shared_ptr<void>& document);

// Drops `document` on a worker thread: freeing 40 MB would hold up the main
// thread for hundreds of milliseconds.
void ReleaseOnWorker(std::shared_ptr<const void> document);

} // namespace pyrax
