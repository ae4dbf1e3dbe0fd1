// Hook functions around the start of setup, loading defaults and saving.
#pragma once

#include "engine/actions/setup_actions.h"
#include "engine/hooks.h"

namespace post {

// Takes the defaults to load and the question to ask first, which may be null.
inline constexpr engine::Hook<void(engine::DefaultSet, const engine::MessageBoxTemplate*)>
    HookLoadDefaultsAction{engine::HookId::LoadDefaultsAction};

// That hook's default.
void LoadDefaultsFromHook(engine::DefaultSet set, const engine::MessageBoxTemplate* confirmation);

// Makes the board's main forms top pages and keeps its helper forms out of the menu.
void AdjustPageListAtStart();

Status CallSetupEntryProtocol();

void CountSetupSaves();

// Arranges for the next save to bring the CSM options in line with each other.
void PrepareSaveNotify();

// Loading defaults must not change what the "Setup" variable says about the TPM that is fitted.
void SyncPcrBitmap();

}  // namespace post
