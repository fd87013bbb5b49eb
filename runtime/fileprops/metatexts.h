#pragma once
// The German texts that show file metadata values (Exif, audio tags, PDF, video,
// Office documents, images). This program reads no metadata, but the texts stay
// registered so that translation files keep their items.

namespace pyrax {

// Registers the metadata value texts with the translation manager (once).
void RegisterFileMetadataTexts();

} // namespace pyrax
