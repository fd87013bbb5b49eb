#pragma once
// The German texts that describe why a file or folder name is not usable.

namespace pyrax {

// Registers the texts with the translation manager (once at start-up).
void RegisterIoValidationTexts();

} // namespace pyrax
