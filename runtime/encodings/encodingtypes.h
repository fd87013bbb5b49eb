#pragma once
// The one table of the 140 code pages that users can choose for reading and
// writing text files: number, name and display names in German and English.

#include "runtime/system/translation.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pyrax {

class TEncodingInfo {
public:
    using TDisplayNames = std::array<QString, 2>; // indexed by TLanguageType

    // Stores the four values.
    TEncodingInfo(std::uint32_t codePage, const QString& germanName, const QString& englishName, const QString& name);

    std::uint32_t CodePage() const { return FCodePage; }
    QString Name() const { return FName; }
    // The English display name for lngEn, the German one otherwise.
    QString GetDisplayName(TLanguageType language) const;

private:
    std::uint32_t FCodePage;
    QString FName;
    TDisplayNames FDisplayNames;
};

class TEncodingInfoHelper {
public:
    // Builds the table in its fixed order.
    TEncodingInfoHelper();

    // The program-wide instance (built on first use; never changed afterwards).
    static const TEncodingInfoHelper& Instance();

    // The entry of `codePage`, or null when the table lacks it.
    const TEncodingInfo* GetEncodingInfo(std::uint32_t codePage) const;
    // Every code page of the table, in table order.
    const QList<std::uint32_t>& CodePages() const { return FOrder; }

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<TEncodingInfo>> FDict;
    QList<std::uint32_t> FOrder;
};

// The entry of `codePage` in the program-wide table, or null.
const TEncodingInfo* FindEncodingInfo(std::uint32_t codePage);

} // namespace pyrax
