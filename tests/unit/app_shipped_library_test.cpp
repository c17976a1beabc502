// The catalogue against the library the build ships: every card of every
// sub menu opens a screen that the library holds and that shows that card.
#include <string>
#include <vector>

#include "app/card_catalogue.h"
#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"

namespace {

using apptest::AppSession;
namespace t = pc::test;
using support::Choose;
using support::Type;
namespace fs = std::filesystem;

const fs::path kShipped = fs::path(JDESK_BINARY_DIR) / "JDESK.SLB";

class ShippedLibraryTest : public AppSession {
 protected:
  void SetUp() override {
    AppSession::SetUp();
    if (!fs::exists(kShipped)) GTEST_SKIP() << "the build has not made " << kShipped;
    fs::copy_file(kShipped, work_ / "JDESK.SLB");
  }

  // Chooses the card at `position` of a menu and shows its screen; the
  // card's name (without the blank some names end in) heads the screen.
  void ExpectCardShown(Screen (*menu)(), const TextTable& list, int position, const std::string& heading) {
    Begin();
    Type(Choose(position));
    ASSERT_EQ(menu(), Screen::ShowCard) << heading;
    const std::string screen = CardScreenName;
    ASSERT_EQ(ShowCard(), Screen::CardMenu) << screen;
    EXPECT_NE(t::RowText(2).find(heading), std::string::npos)
        << screen << " for " << list[static_cast<std::size_t>(position)] << "\n" << apptest::Page();
  }
};

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(ShippedLibraryTest, EveryCardOpensItsOwnDrawing) {
  struct Menu {
    Screen (*entry)();
    const TextTable* list;
  };
  const Menu menus[] = {{IdeMenu, &IdeCards}, {MultiIoMenu, &MultiIoCards}, {FdcIdeMenu, &FdcIdeCards},
                        {SerialMenu, &SerialCards}};
  int cards = 0;
  for (const Menu& m : menus) {
    if (m.list == &IdeCards) SortIdeCards();  // the order the IDE list is shown in
    const TextTable names = *m.list;
    const int count = CountItems(names);
    for (int position = 1; position < count; ++position) {  // the last is the return item
      ExpectCardShown(m.entry, names, position, Trimmed(names[static_cast<std::size_t>(position)]));
      ++cards;
    }
  }
  EXPECT_EQ(cards, 24 + 5 + 2 + 3);
}

TEST_F(ShippedLibraryTest, CableItemsOpenTheirConnectorStyles) {
  ExpectCardShown(CableMenu, CableItems, 2, "SERIAL SIGNAL CONNECTORS - STYLE #1");
  ExpectCardShown(CableMenu, CableItems, 3, "SERIAL SIGNAL CONNECTORS - STYLE #2");
}

}  // namespace
