# Build settings; platform/settings.h says what each means. Override with -D<NAME>=<value>.
set(BOARD_MODEL "TALON X100-MAXI" CACHE STRING "The board's model name")
set(BIOS_VERSION_MAJOR "40" CACHE STRING "First half of the BIOS version")
set(BIOS_VERSION_MINOR "08" CACHE STRING "Second half of the BIOS version")
set(BIOS_BUILD_DATE "12/26/2026" CACHE STRING "The BIOS date, MM/DD/YYYY")
set(PASSWORD_SALT "velk-reference-board" CACHE STRING "Salt of the setup password hash")
set(PASSWORD_ROUNDS 4096 CACHE STRING "PBKDF2 rounds of the setup password hash")
option(ALLOW_UNSIGNED_DOWNLOADS "Run a downloaded BIOS image while Secure Boot is off" OFF)
# The reference board's stand-ins: the digests of "VELK reference board test platform key" and
# "VELK reference board test key exchange key".
set(TEST_CERTIFICATE_DIGESTS
    "F77C4DB1FED3BE6F6ACF494F4B04294EE63086C81058D0D883748350619411FF \
0CD70E0B9F93114B4363006E929C937B8A6C83D8C0C115691A9924CB3A13D946"
    CACHE STRING "SHA-256 digests of the secure-boot test certificates that setup warns of")
set(UPDATE_INDEX_MODEL "TALON-X100-MAXI" CACHE STRING "The board's name in the update index's path")
set(UPDATE_UPLOAD_HOST "upload.update.test" CACHE STRING "Host of the factory's update server")
set(UPDATE_DOWNLOAD_HOST "download.update.test" CACHE STRING "Host of the public update server")
set(UPDATE_INDEX_HOST "index.update.test" CACHE STRING "Host of the update index")
set(PUBLIC_RESOLVER "192.0.2.53" CACHE STRING "DNS server asked when no other answers")
set(BOARD_FLASH_SIZE 1048576 CACHE STRING "Bytes of the board's BIOS flash")
set(CONSOLE_LOCK_PASSWORD "QuorbaLatch" CACHE STRING "Unlocks console input after a flash")
# ALLOW_UNSIGNED_DOWNLOADS is off by default: a BIOS image that came over the internet then starts
# its flash driver only while Secure Boot is on. The reference board runs without Secure Boot, so
# its presets turn it on.
if(ALLOW_UNSIGNED_DOWNLOADS)
  set(ALLOW_UNSIGNED_DOWNLOADS_VALUE true)
else()
  set(ALLOW_UNSIGNED_DOWNLOADS_VALUE false)
endif()
# The BIOS image that the reference board's build makes for trying out the update.
set(SAMPLE_UPDATE_VERSION_MAJOR "40" CACHE STRING "First half of the sample update's version")
set(SAMPLE_UPDATE_VERSION_MINOR "09" CACHE STRING "Second half of the sample update's version")
set(SAMPLE_UPDATE_DATE "12/28/2026" CACHE STRING "The sample update's date, MM/DD/YYYY")
