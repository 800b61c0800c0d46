#pragma once

// Number fractions of the items of a list (materials of a single cell,
// elements of a material): every fraction must be positive, and they are
// rescaled to add up to 1.

// False, with nothing changed, when a fraction is not greater than 0 (or is
// not a number); otherwise divides each by the sum. fractionOf(item) returns
// a reference to the item's fraction.
template <typename Item, typename FractionOf>
bool NormaliseFractions(Item* head, FractionOf fractionOf)
{
    double sum = 0.0;
    for (Item* item = head; item != nullptr; item = item->next) {
        if (!(fractionOf(*item) > 0.0))
            return false;
        sum += fractionOf(*item);
    }
    for (Item* item = head; item != nullptr; item = item->next)
        fractionOf(*item) /= sum;
    return true;
}
