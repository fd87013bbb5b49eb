#pragma once
// Code page 0 stands for "the system's ANSI code page". On every machine that
// is Windows-1252; every routine that resolves code page 0 asks here.

namespace pyrax {

inline constexpr unsigned int kAnsiCodePage = 1252;

// The code page that code page 0 stands for.
inline unsigned int SystemAnsiCodePage()
{
    return kAnsiCodePage;
}

// `codePage`, or the system's ANSI code page when it is 0.
inline unsigned int ResolveCodePage(unsigned int codePage)
{
    return codePage == 0 ? SystemAnsiCodePage() : codePage;
}

} // namespace pyrax
