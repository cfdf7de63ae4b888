// A menu item chosen from outside at start. The programs' own tests start
// the real programs on the offscreen platform, where no input reaches them,
// and end them through their menus: VK_CHOOSE_MENU_ITEM names the item (its
// object name). Once the main window is up, the item's menu opens from the
// menu bar and the item is clicked in it, through the menu's own mouse
// events, as a user's click arrives.
// VK_ANSWER_MESSAGES lists the buttons (captions, comma-separated) that
// answer the program's message boxes, in order. Before each answer the
// window behind the box is activated and then the box again, as when the
// user goes to another program and comes back while the box waits.
#pragma once

class QMainWindow;

namespace ui {

void chooseMenuItemFromEnvironment(QMainWindow* window);
// Started before the program's own start, whose boxes it answers too.
void answerMessagesFromEnvironment();

}  // namespace ui
