// The change icon of a stock: the picture the stock form and the chart header show for the
// day's change, by its direction and size.
#pragma once

#include <string_view>

// The icon's image-cache position: 2 unchanged (3 no trade of an ordinary stock), 4-10 rising
// and 11-17 falling by the ratio in 1/10 000; a rise or fall moves 14 on under a colour set
// other than 0. The icon resource of a position p is 402 + p.
int ChangeIconPosition(int change, int changeRatio, int volume, std::string_view code,
                       int colorSet);
