// Build settings: what differs from one board or release to the next. The values are CMake cache
// variables, put in by driver/settings.cpp.in.
#pragma once

#include "platform/base.h"

namespace settings {

extern const std::string_view kModel;

// The BIOS version is shown as its two halves side by side.
extern const std::string_view kVersionMajor;
extern const std::string_view kVersionMinor;

// MM/DD/YYYY.
extern const std::string_view kBuildDate;

// Of the one-way encoding of setup passwords. Changing either invalidates stored passwords.
extern const std::string_view kPasswordSalt;
extern const uint32_t kPasswordRounds;

// The SHA-256 digests of secure-boot test certificates: upper-case hexadecimal, separated by
// blanks.
extern const std::string_view kTestCertificateDigests;

// The board's name in the path of its update index: a name that a URL can carry as it is.
extern const std::string_view kIndexModel;

// The update servers' host names: the upload server is for the factory (and wherever the factory
// flag cannot be read), the download server for everyone else; the index host is a third name that
// the resolver can look up by itself.
extern const std::string_view kUpdateUploadHost;
extern const std::string_view kUpdateDownloadHost;
extern const std::string_view kUpdateIndexHost;

// The resolver asked when no other answers, as a dotted quad.
extern const std::string_view kPublicResolver;

// The size of the board's BIOS flash, which every BIOS image for it fills.
extern const uint64_t kFlashSize;

// Whether a BIOS image downloaded from the internet may run its flash driver while Secure Boot
// is off, so that the firmware does not check the driver's signature.
extern const bool kAllowUnsignedDownloads;

// The text that unlocks console input after the flash tool has locked it.
extern const StringView kConsoleLockPassword;

}  // namespace settings
