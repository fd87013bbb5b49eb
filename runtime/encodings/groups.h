#pragma once
// The code pages offered in the encoding menus, in four named groups. Each menu
// builds its own TEncodingGroups, uses it and drops it.

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace pyrax {

class TEncodingGroup {
public:
    // Stores the untranslated German name and, in menu order, those of the code
    // pages that a text can be converted into.
    TEncodingGroup(const QString& name, const QList<std::uint32_t>& codePages);

    // The group's name in the current language.
    QString GetName() const;
    // The untranslated German name.
    QString Name() const { return FName; }
    const QList<std::uint32_t>& CodePages() const { return FCodePages; }

private:
    QList<std::uint32_t> FCodePages;
    QString FName;
};

class TEncodingGroups : public std::vector<TEncodingGroup> {
public:
    // Builds the four groups; the first holds the system's ANSI code page.
    TEncodingGroups();
};

// Registers the group names with the translation manager (idempotent).
void RegisterEncodingGroupTexts();

} // namespace pyrax
