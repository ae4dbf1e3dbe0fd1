// The user's favourite questions, and the tree map in which they are chosen.
#pragma once

#include "frontend/elements/element_node.h"

namespace frontend {

// Loads them at the start of setup; the default ones unless the user has deleted them all.
void StartFavorites();

// The tree map, from the advanced frame only.
void OpenMyFavorite();

// Whether the list has changed since the last call.
bool TakeFavoritesChanged();
// Fills the My Favorites page, with AppendQuestionRow.
void BuildFavoriteSetupRows(ElementNode& content);

// Stores the list as "MyFav"; an empty list removes it. Only the save of the F10 dialog calls it.
void SaveFavorites();

}  // namespace frontend
