#pragma once
// Language tables: the files that fill the LocalizationConfig (assets/localization/*.tsv).
//
// Format: UTF-8 text (a leading byte order mark is ignored; lines end in "\n" or "\r\n"), one record per
// line, fields separated by tabs, read with ByteReader::ReadTSV(0):
//   - The first record is the header: "Key", then one column per language named by its English name
//     ("English", "Russian", "German", ...).
//   - Every further record is a key followed by its text in each language of the header; every record
//     has exactly as many fields as the header.
//   - A field may be quoted as a whole ("..."); a quoted field may contain tabs and line breaks, and a
//     doubled quote ("") stands for one quote. An empty text is written as "" (a record ending in a tab
//     has no empty last field).
//   - The two characters \n become a line feed in any field. Empty lines are skipped; a line's leading
//     tabs are skipped as well, so a key is never empty.
//
// Several files may be read into one config: a language is appended, in header order, the first time a
// file names it; later files add keys to it. A key may appear once per language over all files.
#include <filesystem>
#include <string>

#include "base/result.h"
#include "framework/localization/localization_config.h"

namespace Denovra::Localization {

// Merges one file into `config`. On failure leaves `config` as it was and fails with one line naming the
// file, the line and the fault.
Base::Result<void> ReadLanguageTable(const std::filesystem::path& file, LocalizationConfig& config);

}  // namespace Denovra::Localization
