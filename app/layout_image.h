// The picture of the layout search: a whole 80 x 25 screen image of card
// outlines and their connector rows.
#pragma once

#include <string>

// The number of constant 40-byte pieces (20 cells each) the picture is made of.
inline constexpr int kLayoutPieces = 100;

// The 4000-byte screen image (character, attribute per cell, row by row).
std::string AssembleLayoutImage();
