// The layout-search picture: six card outlines with their connector rows
// and the leader lines to the style menu, as 100 pieces of 20 cells in
// screen order (row 1 columns 1-20, 21-40, 41-60, 61-80, row 2 ...).
// Each piece is its characters and a digit string of its attributes:
// "." bright white on black (15), a digit d bright white on colour d
// (16 * d + 15): 5 magenta for IDE, 2 green for the floppy, 3 cyan for
// serial, 4 red for parallel, 6 brown for game ports.
#include "app/layout_image.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"

namespace {

constexpr int kPieceCells = 20;

struct LayoutPiece {
  std::array<char, 2 * kPieceCells> bytes{};
};

consteval LayoutPiece Piece(std::string_view chars, std::string_view attrs) {
  if (chars.size() != kPieceCells || attrs.size() != kPieceCells) throw "a piece holds 20 cells";
  LayoutPiece p;
  for (int i = 0; i < kPieceCells; ++i) {
    const char a = attrs[static_cast<std::size_t>(i)];
    if (a != '.' && (a < '0' || a > '7')) throw "an attribute is '.' or a colour digit";
    p.bytes[static_cast<std::size_t>(2 * i)] = chars[static_cast<std::size_t>(i)];
    p.bytes[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(a == '.' ? 15 : 16 * (a - '0') + 15);
  }
  return p;
}

constexpr std::array<LayoutPiece, kLayoutPieces> kPieces = {{
    // row 1
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                ┌─  "_cp, "...................."),
    // row 2
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                   ┌"_cp, "...................."),
    Piece("IDE ─FDC─SER─SER=   "_cp, "................3..."),
    // row 3
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("              |--- │"_cp, "...................."),
    Piece("*** ---  == ==  :   "_cp, "555.222..33.33..4..."),
    // row 4
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("              |    │"_cp, "...................."),
    Piece("## GAM          :LPT"_cp, "66..............4..."),
    // row 5
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("              |    └"_cp, "...................."),
    Piece("────────────────┘   "_cp, "...................."),
    // row 6
    Piece("                    "_cp, "...................."),
    Piece("       -------------"_cp, "...................."),
    Piece("--------------|     "_cp, "...................."),
    Piece("                ┌─  "_cp, "...................."),
    // row 7
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                   ┌"_cp, "...................."),
    Piece("─FDC─GAM─SER─SER=SER"_cp, "................3..."),
    // row 8
    Piece("                    "_cp, "...................."),
    Piece("       -------------"_cp, "...................."),
    Piece("-------------------I"_cp, "...................."),
    Piece("* ---  ##  == ==:   "_cp, "5.222..66..33.334..."),
    // row 9
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("               ┌─  D"_cp, "...................."),
    Piece("*               :LPT"_cp, "5...............4..."),
    // row 10
    Piece("                    "_cp, "...................."),
    Piece("       -----------┌I"_cp, "...................."),
    Piece("DE─F───────────?   E"_cp, "...................."),
    Piece("────────────────┘   "_cp, "...................."),
    // row 11
    Piece("                    "_cp, "...................."),
    Piece("                  │*"_cp, "...................5"),
    Piece(" | D     ?? ?? :    "_cp, ".2.............4...."),
    Piece("                    "_cp, "...................."),
    // row 12
    Piece("                    "_cp, "...................."),
    Piece("       ---------| │*"_cp, "...................5"),
    Piece(" | C           :LPT "_cp, ".2.............4...."),
    Piece("                ┌─  "_cp, "...................."),
    // row 13
    Piece("                    "_cp, "...................."),
    Piece("                | └─"_cp, "...................."),
    Piece("───────────────┘   ┌"_cp, "...................."),
    Piece("─IDE─GAM─SER─SER=   "_cp, "................3..."),
    // row 14
    Piece("                    "_cp, "...................."),
    Piece("       ------|  |   "_cp, "...................."),
    Piece("                   F"_cp, "...................."),
    Piece("| ***  ## == == :   "_cp, "2.555..66.33.33.4..."),
    // row 15
    Piece("                    "_cp, "...................."),
    Piece("             |  |---"_cp, "...................."),
    Piece("-------------------D"_cp, "...................."),
    Piece("|               :LPT"_cp, "2...............4..."),
    // row 16
    Piece("                    "_cp, "...................."),
    Piece("       ----| |      "_cp, "...................."),
    Piece("                   C"_cp, "...................."),
    Piece("────────────────┘   "_cp, "...................."),
    // row 17
    Piece("                    "_cp, "...................."),
    Piece("           | |      "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                ┌─  "_cp, "...................."),
    // row 18
    Piece("                    "_cp, "...................."),
    Piece("           | |------"_cp, "...................."),
    Piece("-------------------┌"_cp, "...................."),
    Piece("GAM─IDE ─FDC─SER?   "_cp, "...................."),
    // row 19
    Piece("                    "_cp, "...................."),
    Piece("           |        "_cp, "...................."),
    Piece("               ┌─  │"_cp, "...................."),
    Piece("##  *** ---  == :   "_cp, "66..555.222..33.4..."),
    // row 20
    Piece("                    "_cp, "...................."),
    Piece("           |      ┌─"_cp, "...................."),
    Piece("───────────────┤   │"_cp, "...................."),
    Piece("                :LPT"_cp, "................4..."),
    // row 21
    Piece("** = IDE   ?? = MISC"_cp, "55.................."),
    Piece(" PORT TYPE |      │ "_cp, "...................."),
    Piece("OTHER UNIQUE   │   └"_cp, "...................."),
    Piece("────────────────┘   "_cp, "...................."),
    // row 22
    Piece("-- = FDC   :: = LPT "_cp, "22.........44......."),
    Piece("           |------│ "_cp, "...................."),
    Piece("STYLE          │    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    // row 23
    Piece("## = Game  == = SERI"_cp, "66.........33......."),
    Piece("AL                └─"_cp, "...................."),
    Piece("───────────────┤    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    // row 24
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    // row 25
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
    Piece("                    "_cp, "...................."),
}};

}  // namespace

std::string AssembleLayoutImage() {
  std::string image;
  image.reserve(kLayoutPieces * 2 * kPieceCells);
  for (const LayoutPiece& p : kPieces) image.append(p.bytes.data(), p.bytes.size());
  return image;
}
