/*
 * Draws buttons on a console and checks the characters, colours and mouse driver calls that
 * result. The tests that draw or press build a new ButtonsFixture, which holds the console,
 * driver, button table and last pressed index that Buttons works with. Drawings are read back
 * through cells and compared with strings built by codes. Hits go through pressAt first and
 * mouseOverButton second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/console_fixture.h"
#include "ui/buttons.h"

namespace quorvel::ui {
namespace {

struct ButtonsFixture {
  ButtonsFixture() {
    console.console.setColour(0, 7);
    console.console.clearScreen();
    mouse.mouseReset();
    // A Button takes its column before its row, the reverse of cells and pressAt: table[4] is
    // drawn from row 21, column 71.
    table[0] = Button{3, 3, Button::fixedLabel("a"), kTrue};
    table[4] = Button{71, 21, Button::fixedLabel("exit"), kTrue};
    table[5] = Button{3, 21, Button::fixedLabel(" next   "), kFalse};
    table[6] = Button{40, 10, Button::fixedLabel(""), kTrue};
  }

  // Where the mouse driver last reported a press.
  void pressAt(int row, int column) {
    // The press reaches the driver first; mousePressInfo then asks for it, which updates the
    // position the mouse reports.
    services.deliverMouse({host::MouseAction::press, row, column});
    mouse.mousePressInfo();
  }

  std::string cells(int row, int column, int count) const {
    std::string shown;
    for (int at = column; at < column + count; ++at) {
      shown += static_cast<char>(console.console.screenCharAt(row, at));
    }
    return shown;
  }

  // Members are built in this order: mouse needs services, and buttons needs console, mouse, table
  // and lastPressed, so it stays last.
  testing::ConsoleFixture console;
  PcServices services{true};
  Mouse mouse{services};
  ButtonTable table;
  std::int16_t lastPressed = 0;
  Buttons buttons{console.console, mouse, table, lastPressed};
};

std::string codes(std::initializer_list<int> list) {
  std::string text;
  for (const int code : list) {
    // The list holds int because a constant such as 218 does not fit a signed char and would be
    // refused in braces.
    text += static_cast<char>(code);
  }
  return text;
}

TEST(Buttons, RaisedAndPressedLooks) {
  ButtonsFixture fixture;
  fixture.buttons.drawButtonRaised(0);
  // A button is its label plus six columns, a frame and two blanks on each side: "a" spans columns
  // 3 to 9.
  EXPECT_EQ(fixture.cells(3, 3, 7), codes({218, 196, 196, 196, 196, 196, 183}));
  EXPECT_EQ(fixture.cells(4, 3, 7), codes({179, ' ', ' ', 'a', ' ', ' ', 186}));
  EXPECT_EQ(fixture.cells(5, 3, 7), codes({212, 205, 205, 205, 205, 205, 188}));
  // A reference to the live screen, so the checks after drawButtonPressed see the new drawing.
  const host::ScreenCells& screen = fixture.console.console.cells();
  EXPECT_EQ(screen.at(3, 3).foreground, 15);
  EXPECT_EQ(screen.at(3, 9).foreground, 8);
  EXPECT_EQ(screen.at(4, 6).foreground, 0) << "enabled label in black";
  EXPECT_EQ(screen.at(5, 4).foreground, 8);
  EXPECT_EQ(screen.at(5, 4).background, 7);
  // Drawing leaves its last colour set on the console: 8 after the raised look, 15 after the
  // pressed one.
  EXPECT_EQ(fixture.console.console.foreground(), 8);
  EXPECT_EQ(fixture.lastPressed, 0);

  fixture.buttons.drawButtonPressed(0);
  EXPECT_EQ(fixture.cells(3, 3, 7), codes({201, 205, 205, 205, 205, 205, 184}));
  EXPECT_EQ(fixture.cells(4, 3, 7), codes({186, ' ', ' ', 'a', ' ', ' ', 179}));
  EXPECT_EQ(fixture.cells(5, 3, 7), codes({211, 196, 196, 196, 196, 196, 217}));
  EXPECT_EQ(screen.at(3, 3).foreground, 8);
  EXPECT_EQ(screen.at(5, 9).foreground, 15);
  EXPECT_EQ(fixture.console.console.foreground(), 15);
  EXPECT_EQ(fixture.cells(6, 3, 7), "       ") << "nothing below the button";
}

// A driver that draws the pointer into video memory would leave traces of any cell written while
// it is shown, so every cell of a button must change while the pointer is hidden.
TEST(Buttons, DrawingHidesThePointerAndShowsItAgain) {
  ButtonsFixture fixture;
  fixture.mouse.mouseShow();
  // Copied, not referenced, because the live screen changes with the drawing.
  const host::ScreenCells before = fixture.console.console.cells();
  struct Sample {
    int visibility;
    host::ScreenCells screen;
  };
  std::vector<Sample> samples{{fixture.services.visibility(), before}};
  // Samples the screen after each driver call, so two neighbouring samples enclose what was drawn
  // between two calls.
  fixture.services.afterEachCall([&] {
    samples.push_back({fixture.services.visibility(), fixture.console.console.cells()});
  });

  for (const std::int16_t index : std::initializer_list<std::int16_t>{0, 4, 6}) {
    fixture.buttons.drawButtonRaised(index);
    fixture.buttons.drawButtonPressed(index);
  }
  // Catches cells written after the last driver call, which the callback would not see.
  samples.push_back({fixture.services.visibility(), fixture.console.console.cells()});

  // Without a changed screen the loop below would pass while proving nothing.
  ASSERT_NE(samples.back().screen, before) << "the buttons were drawn";
  EXPECT_EQ(samples.back().visibility, 0) << "shown again at the end";
  for (std::size_t at = 1; at < samples.size(); ++at) {
    // The earlier sample's visibility held until the next call. After a hide it is below 0, so
    // changes are allowed; at 0 the two screens must match.
    if (samples[at - 1].visibility == 0) {
      EXPECT_EQ(samples[at].screen, samples[at - 1].screen)
          << "the screen changed while the pointer was shown, after call " << at;
    }
  }
}

TEST(Buttons, ExitButtonEndsInColumn80WithoutMovingTheScreen) {
  ButtonsFixture fixture;
  fixture.console.console.locate(24, 1);
  fixture.console.console.printText("row 24");
  fixture.buttons.drawButtonPressed(4);
  // Four letters plus six columns from column 71 end exactly at 80; a wrap or scroll there would
  // disturb the text on row 24.
  EXPECT_EQ(fixture.cells(21, 71, 10), codes({201, 205, 205, 205, 205, 205, 205, 205, 205, 184}));
  EXPECT_EQ(fixture.cells(23, 71, 10), codes({211, 196, 196, 196, 196, 196, 196, 196, 196, 217}));
  EXPECT_EQ(fixture.cells(24, 1, 6), "row 24");
  EXPECT_EQ(fixture.lastPressed, 4);
}

TEST(Buttons, LabelsAreTrimmedAtTheEndOnly) {
  ButtonsFixture fixture;
  fixture.buttons.drawButtonRaised(5);  // " next   ", disabled
  EXPECT_EQ(fixture.cells(22, 3, 11),
            codes({179, ' ', ' ', ' ', 'n', 'e', 'x', 't', ' ', ' ', 186}));
  // The kept leading blank is in column 6, after the frame and two blanks, so column 7 holds the
  // "n".
  EXPECT_EQ(fixture.console.console.cells().at(22, 7).foreground, 8)
      << "disabled label in dark grey";
  fixture.buttons.drawButtonRaised(6);  // empty label: six columns
  EXPECT_EQ(fixture.cells(11, 40, 6), codes({179, ' ', ' ', ' ', ' ', 186}));
}

TEST(Buttons, HitAreaIsWhatTheDrawingCovers) {
  struct Probe {
    std::int16_t button;
    int row;
    int column;
    bool over;
  };
  const Probe probes[] = {
      {0, 5, 9, true},    {0, 3, 3, true},   {0, 5, 10, false},  {0, 6, 9, false},
      {0, 4, 2, false},   {4, 23, 80, true}, {4, 21, 70, false}, {5, 22, 13, true},
      {5, 22, 14, false}, {6, 12, 45, true}, {6, 12, 46, false},
  };
  for (const Probe& probe : probes) {
    // A new fixture for each probe keeps an earlier press from deciding the answer.
    ButtonsFixture fixture;
    fixture.pressAt(probe.row, probe.column);
    EXPECT_EQ(fixture.buttons.mouseOverButton(probe.button), probe.over ? kTrue : kFalse)
        << "button " << probe.button << " at " << probe.row << "," << probe.column;
  }
}

TEST(Buttons, FixedLabelsAreTwentyCharacters) {
  EXPECT_EQ(Button::fixedLabel("next"), "next" + std::string(16, ' '));
  EXPECT_EQ(Button::fixedLabel(std::string(25, 'x')), std::string(20, 'x'));
}

}  // namespace
}  // namespace quorvel::ui
