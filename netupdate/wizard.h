// The internet update: a wizard that brings up a connection through the network client's five
// interfaces, finds the newest BIOS in the update index and hands the download to the flash tool.
#pragma once

#include "netupdate/wizard_state.h"

namespace netupdate {

// True when the platform's network stack is on. Otherwise asks to turn it on, and on yes turns it
// on and resets the system so that the update resumes after the start.
bool EnsureNetworkStack();

void StartInternetUpdate();

// Whether the factory flag "FTMActiveFlag" is set, or missing: then the upload server and its
// private index serve the update.
bool FactoryActive();

// Connection, name resolution and the HTTP session, by the chosen connection type.
Status ConnectToUpdateServer();

// Fetches the index; shows the newest BIOS, or that the one running is up to date.
void CheckLatestBios();

// Shows the message page; kinds 1 to 3 also end the connection.
void ReportNetworkResult(ResultKind kind);

// Code that came over plain HTTP runs only where the firmware checks its signature, unless the
// build allows unsigned code.
bool MayRunDownloadedCode(bool allow_unsigned);

// Downloads the newest BIOS and hands it to the flash tool.
void OnDownloadBiosOk();

// Opens or closes the progress box of the download. Status::InvalidParameter when it is already
// in that state.
Status ShowDownloadProgress(bool open);

// The buttons.
void OnConnectionTypeButton(ConnectionType type);
void OnConnectionTypeNext();
void OnNetworkSettingsOk();

}  // namespace netupdate
