#pragma once
// What the readers of the single document formats share: each writes through a TextEmitter and
// parses its XML parts with an XmlTextJoiner.
#include <string>
#include <string_view>

#include "extract/ReadOutcome.h"
#include "extract/TextEmitter.h"
#include "extract/XmlTextJoiner.h"
#include "extract/ZipMembers.h"

namespace extract {

// Bytes read out of one XML part at most (a sheet of a large workbook fits).
inline constexpr uint64_t kXmlPartBytes = uint64_t{256} << 20;

// Parses one member; a missing member is Read when it is optional, Damaged when not.
ReadOutcome ParseXmlMember(const ZipMembers& members, std::string_view name, XmlHandler& handler, bool required);
// Parses a whole file read with pread.
ReadOutcome ParseXmlFile(int fd, XmlHandler& handler);
// Reads a whole member (a manifest, a relationship list), at most kXmlPartBytes.
bool SlurpMember(const ZipMembers& members, std::string_view name, std::string& out);
// A relative reference resolved against a folder of the container ("word/" + "../media/x").
std::string ResolvePartName(std::string_view folder, std::string_view target);
// The place of a spreadsheet cell: its sheet, then the cell, each a step only where it has a name
// (a sheet may lack one, a cell its reference).
TextPlace CellPlace(std::string_view sheet, std::string_view cell);

ReadOutcome ReadOpenDocument(const ZipMembers& members, TextEmitter& out);
ReadOutcome ReadFlatOpenDocument(int fd, TextEmitter& out);
ReadOutcome ReadOfficeOpenXml(const ZipMembers& members, TextEmitter& out);
ReadOutcome ReadEpub(const ZipMembers& members, TextEmitter& out);
ReadOutcome ReadRtf(int fd, TextEmitter& out);
// Through the PDF library named by UsePdfReader (DocumentText.h); NotOurs where none was.
ReadOutcome ReadPdf(int fd, ContentSink& sink);

}  // namespace extract
