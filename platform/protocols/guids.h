// The GUIDs that the setup driver shares with the board: variable vendors and notifications.
#pragma once

#include "platform/base.h"

// The board's own form set.
inline constexpr Guid kLinkedFormSetGuid{"7B59104A-C00D-4158-87FF-F04D6396A915"};

// Variable vendors.
inline constexpr Guid kSetupVariableGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
inline constexpr Guid kBootFlowVariableGuid{"EF152FB4-7B2F-427D-BDB4-7E0A05826E64"};
inline constexpr Guid kBootManagerGuid{"B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"};
inline constexpr Guid kBootNowCountGuid{"052E6EB0-F240-42C5-8309-45874545C6B4"};
inline constexpr Guid kCmosFailFlagGuid{"C89DC9C7-5105-472C-A743-B1621E142B41"};
inline constexpr Guid kDriverManagerGuid{"C0B4FB05-15E5-4588-9FE9-B3D39C067715"};
inline constexpr Guid kDynamicPageCountGuid{"B63BF800-F267-4F55-9217-E97FB3B69846"};
inline constexpr Guid kLegacyDevOrderGuid{"A56074DB-65FE-45F7-BD21-2D2BDD8E9652"};
inline constexpr Guid kLumoUpdateGuid{"96569704-FCF8-4D11-9972-95C0E1FF65B7"};
inline constexpr Guid kSystemAccessGuid{"E770BB69-BCB4-4D04-9E97-23FF9456FEAC"};
// "BiosEventLog", "MyFav", "CheckFavDelAll", "FTMActiveFlag".
inline constexpr Guid kFrontEndVariableGuid{"4034591C-48EA-4CDC-864F-E7CB61CFD0F2"};
// "NetworkStackVar".
inline constexpr Guid kNetworkStackVariableGuid{"D1405D16-7AFC-4695-BB12-41459D3695A2"};
// "DefaultBootOrder", "DefaultDriverOrder" and "DefaultLegacyDevOrder", kept with the defaults.
inline constexpr Guid kDefaultBootOrderGuid{"45CF35F6-0D6E-4D04-856A-0370A5B16F53"};
inline constexpr Guid kDefaultDriverOrderGuid{"DE788BED-B6E2-4290-BDC8-2ABB65D62178"};
inline constexpr Guid kDefaultLegacyDevOrderGuid{"3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"};

// Notifications, signalled by installing the GUID as a protocol.
inline constexpr Guid kAdminPasswordValidGuid{"541D5A75-95EE-43C7-9E5D-2394DC486249"};
inline constexpr Guid kUserPasswordValidGuid{"AB1404CA-4801-4208-98BF-30D521DAD4D3"};
inline constexpr Guid kPasswordInvalidGuid{"D69240C0-DD40-4F2D-9863-4848DA6E615F"};
inline constexpr Guid kPasswordPromptStartGuid{"073E7E01-2611-4E85-B896-A3B6767CBA00"};
inline constexpr Guid kPasswordPromptEndGuid{"B9B038B0-E2B6-4AAB-9435-4165ECFED032"};
inline constexpr Guid kBeforeStartImageGuid{"3677770F-EFB2-43B2-B8AE-B302E9604882"};
inline constexpr Guid kAfterStartImageGuid{"8C12A959-70BC-4362-B437-B80514A1916E"};
inline constexpr Guid kBootNowInProgressGuid{"C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"};

// The order of the front page's buttons.
inline constexpr Guid kFrontPageLayoutGuid{"4DB88A62-6721-47A0-9082-280B00323594"};
