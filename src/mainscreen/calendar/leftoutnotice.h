#pragma once

class QWidget;

// Says how many slots a load left out (their date or hours could not be
// read), in a bar over the screen that stays until the user closes it: a
// toast went before it was read, and nothing else marks the gap where a slot
// could be booked twice. A newer count replaces the bar shown.
void showLeftOutNotice(QWidget *screen, int count);
