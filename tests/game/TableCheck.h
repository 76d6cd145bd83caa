#pragma once
#include <string>
#include <vector>

#include "game/DeckManager.h"
#include "game/GameScript.h"

namespace gametest {

// What is wrong with the table while a hole is in play (the controller's hole not completed and
// its 52 cards made): every card index in exactly one pile (stock, waste or a column). Empty
// when nothing is wrong or no hole is in play.
inline std::string TableProblem(const quillory::GameScript& game, const quillory::DeckManager& deck) {
    if (game.isGameCompleted || deck.cardsList.size() != 52) return "";
    std::vector<int> seen(52, 0);
    std::string problem;
    auto count = [&](const std::vector<int>& pile, const char* name) {
        for (int index : pile) {
            if (index < 0 || index >= 52)
                problem = std::string("index ") + std::to_string(index) + " in the " + name;
            else
                ++seen[static_cast<size_t>(index)];
        }
    };
    count(deck.dealerDeckArray, "stock");
    count(deck.usedDeckArray, "waste pile");
    for (const auto& column : deck.tableauDeckArray) count(column, "columns");
    for (size_t i = 0; i < seen.size() && problem.empty(); ++i)
        if (seen[i] != 1) problem = "card " + std::to_string(i) + " is in " + std::to_string(seen[i]) + " piles";
    return problem;
}

}  // namespace gametest
