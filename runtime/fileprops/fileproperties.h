#pragma once
// The catalogue of file properties that the file list shows and sorts by and
// that the file filter tests: each property's German display name, the kind of
// value it has and the unit shown after its value. The values themselves come
// from the object that is listed or filtered.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>

namespace pyrax {

// The member names are stored in profiles; the order is fixed. sokGeneralData to
// sokVideoData name groups, sokIsFile to sokHasNoVideoData are yes/no
// properties, sokCurrentName to sokNewTextEncoding describe a file under
// editing, sokData1 to sokData3 are spare.
// clang-format off
#define PYRAX_FILE_PROPERTY_MEMBERS(X) \
    X(sokNone) X(sokName) X(sokPath) X(sokFullPath) \
    X(sokExtension) X(sokCreationDate) X(sokModificationDate) X(sokAccessDate) \
    X(sokSize) X(sokFileCount) X(sokFolderCount) X(sokFileAttributes) \
    X(sokNameWithoutExt) X(sokPathLength) X(sokNameLength) X(sokDomainName) \
    X(sokOwner) X(sokGeneralData) X(sokExifData) X(sokIptcData) \
    X(sokImageData) X(sokAudioData) X(sokPdfData) X(sokDocumentData) \
    X(sokVideoData) X(sokIsType) X(sokIsFile) X(sokIsFolder) \
    X(sokHasExifDate) X(sokHasExifData) X(sokHasIptcData) X(sokHasImageData) \
    X(sokHasAudioData) X(sokHasPdfData) X(sokHasDocumentData) X(sokHasVideoData) \
    X(sokHasNoExifDate) X(sokHasNoExifData) X(sokHasNoIptcData) X(sokHasNoImageData) \
    X(sokHasNoAudioData) X(sokHasNoPdfData) X(sokHasNoDocumentData) X(sokHasNoVideoData) \
    X(sokExifDate) X(sokExifCameraMake) X(sokExifCameraModel) X(sokExifImageWidth) \
    X(sokExifImageHeight) X(sokExifXResolution) X(sokExifYResolution) X(sokExifFlashFired) \
    X(sokExifArtist) X(sokExifImageDescription) X(sokExifUserComment) X(sokExifApertureValue) \
    X(sokExifExposureTime) X(sokExifISOSpeedRating) X(sokExifFocalLength) X(sokExifFocalLength35mm) \
    X(sokExifMaxApertureValue) X(sokExifMeteringMode) X(sokExifSubjectDistance) X(sokExifFlashMode) \
    X(sokExifXPAuthor) X(sokExifXPComment) X(sokExifXPKeywords) X(sokExifXPRating) \
    X(sokExifXPSubject) X(sokExifXPTitle) X(sokIptcObjectName) X(sokIptcAuthor) \
    X(sokIptcCity) X(sokIptcSublocation) X(sokIptcProvince) X(sokIptcCountryCode) \
    X(sokIptcCountryName) X(sokIptcHeadline) X(sokIptcProvider) X(sokIptcSource) \
    X(sokImageWidth) X(sokImageHeight) X(sokImageDpiX) X(sokImageDpiY) \
    X(sokImageBitDepth) X(sokAudioArtist) X(sokAudioAlbum) X(sokAudioTitle) \
    X(sokAudioYear) X(sokAudioComment) X(sokAudioTrack) X(sokAudioGenre) \
    X(sokAudioBitrate) X(sokAudioDuration) X(sokAlbumArtist) X(sokComposer) \
    X(sokDiscNumber) X(sokPdfVersion) X(sokPdfAuthor) X(sokPdfTitle) \
    X(sokPdfSubject) X(sokPdfKeywords) X(sokPdfCreator) X(sokPdfProducer) \
    X(sokPdfPageCount) X(sokDocAuthor) X(sokDocTitle) X(sokDocSubject) \
    X(sokDocDescription) X(sokDocKeywords) X(sokDocLastModifiedBy) X(sokDocRevision) \
    X(sokDocTemplate) X(sokDocCreatedTime) X(sokDocLastModifiedTime) X(sokDocLastPrintedTime) \
    X(sokDocApplication) X(sokDocPageCount) X(sokDocWordCount) X(sokDocCharacterCount) \
    X(sokVideoEncodedTime) X(sokVideoWidth) X(sokVideoHeight) X(sokVideoFrameRate) \
    X(sokVideoStandard) X(sokVideoAspectRatio) X(sokVideoAudioCodec) X(sokVideoCodec) \
    X(sokVideoOverallBitRate) X(sokVideoBitRate) X(sokVideoAudioBitRate) X(sokVideoAudioBitRateMode) \
    X(sokVideoDuration) X(sokVideoTitle) X(sokCurrentName) X(sokNewName) \
    X(sokCurrentPath) X(sokNewPath) X(sokCurrentNameWithoutExt) X(sokCurrentPathLength) \
    X(sokNewPathLength) X(sokCurrentNameLength) X(sokNewNameLength) X(sokCurrentFileAttributes) \
    X(sokNewFileAttributes) X(sokTextEncoding) X(sokNewTextEncoding) X(sokNumbering) \
    X(sokData1) X(sokData2) X(sokData3)
// clang-format on
PYRAX_ENUM(TFileProperty, PYRAX_FILE_PROPERTY_MEMBERS)

// The kind of value a property has (its number is the stored value kind).
enum class TFilePropertyValueKind : int {
    pvkNone = 0,
    pvkText = 1,
    pvkNumber = 2,
    pvkSize = 3,
    pvkDate = 4,
};

// The German display name passed through the translation manager; a translation
// that reads "folders" in any letter case gives "Folder".
QString GetFilePropertyName(TFileProperty property);

// GetFilePropertyName() without a trailing bracketed remark: unless the name ends
// with "(XP)" (ignoring case), everything from its last "(" on is removed, and
// the rest is trimmed of blanks.
QString GetFilePropertyShortName(TFileProperty property);

// The plain word for the "current" properties of a file under editing
// (sokCurrentName -> "Name", ...), translated; GetFilePropertyShortName() for
// every other property.
QString GetFilePropertyPlainName(TFileProperty property);

// The kind of value of `property`; pvkNone for groups, yes/no properties,
// sokIsType, sokNone, the spare members and values outside the enumeration.
TFilePropertyValueKind GetFilePropertyValueKind(TFileProperty property);

// True for sokIsFile to sokHasNoVideoData.
bool IsYesNoFileProperty(TFileProperty property);

// "Pixel", "DPI", "Bit" or "kbit/s" for the properties measured in them; empty otherwise.
QString GetFilePropertyUnit(TFileProperty property);

// Registers every display name and the word "Größe" with the translation
// manager (once; the routines above also do it on first use).
void RegisterFilePropertyTexts();

} // namespace pyrax
