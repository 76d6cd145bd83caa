// The deal file: what it accepts, the error of each malformed file (naming the line), and the
// command line that solves files and seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/headless/SolveCommand.h"
#include "solver/DealFile.h"
#include "solver/Solver.h"

namespace {

// The deal of seed 1 written out: one waste card, 16 in the stock and seven columns of five, 52
// cards with five jokers among them. The comments and the blank line between columns are part of
// the test, as the parser must pass over them. With no composition line, the file is read as
// composition 0.
const char* const kOpening = R"(# seed 1 of composition 0, as dealt
waste 6H
stock 8S AH QS KH TH JK 9D JS JH 6S 9S 3H 8H 4S JK QH
column JC 2S TS QD 3S
column JD 5D 6D 2H 7H
column 3C TC 5H 5S KS   # a comment after the cards
column AS 7S 7D 9H JK

column 7C 4D JK 8D AC
column JK AD 5C 9C 8C
column KD 4H 2D 2C 4C
)";

TEST(DealFile, ReadsEveryPileInItsOrder) {
    std::istringstream in(kOpening);
    solver::Position p;
    solver::DealFileError error;
    ASSERT_TRUE(solver::ParseDealFile(in, &p, &error)) << error.message;
    // The same deal made by the dealing code instead of the parser, so a change to how seeds are
    // dealt also calls for a new kOpening.
    const solver::Position dealt = headless::SeedPosition(1);
    EXPECT_EQ(p.columns, dealt.columns);
    EXPECT_EQ(p.stock, dealt.stock);
    EXPECT_EQ(p.waste, dealt.waste);
    EXPECT_EQ(solver::CardText(p.stock.front()), "8S");      // the next card to draw
    EXPECT_EQ(solver::CardText(p.columns[0].back()), "3S");  // the playable top
}

struct Malformed {
    const char* name;
    std::string text;
    // Counted from 1. An error about something absent is expected at the last line: six columns
    // after waste and stock give 8, and an empty file gives 1.
    int line;
    // Only a part of the message, so the wording around it may change.
    std::string says;
};

TEST(DealFile, AMalformedFileNamesItsLine) {
    // Bare column lines are valid empty columns. Each is seven characters with its newline, so
    // seven.substr(7) drops one and leaves room for a column with cards.
    const std::string seven = "column\ncolumn\ncolumn\ncolumn\ncolumn\ncolumn\ncolumn\n";
    const std::vector<Malformed> cases = {
        {"a wrong card", "waste QD\nstock QH 1D\n" + seven, 2, "\"1D\" is not a card"},
        {"a lower-case card", "waste qd\nstock\n" + seven, 1, "\"qd\" is not a card"},
        {"six columns", "waste QD\nstock\ncolumn\ncolumn\ncolumn\ncolumn\ncolumn\ncolumn\n", 8, "6 column lines"},
        {"eight columns", "waste QD\nstock\n" + seven + "column 2C\n", 10, "an eighth column"},
        {"no waste line", "stock 2C\n" + seven, 8, "no waste line"},
        {"two waste cards", "waste QD 2C\nstock\n" + seven, 1, "exactly one card"},
        {"a second stock", "waste QD\nstock\nstock 2C\n" + seven, 3, "a second stock line"},
        {"an unknown line", "waste QD\npile 2C\n" + seven, 2, "unknown line \"pile\""},
        {"a card twice in composition 0", "waste QD\nstock 2C\ncolumn 9H 2C\n" + seven.substr(7), 3,
         "2C occurs more than 1 time in a deal of composition 0"},
        {"a club in composition 1", "composition 1\nwaste QS\nstock 2C\n" + seven, 3,
         "2C cannot occur in a deal of composition 1"},
        {"a sixth joker", "waste JK\nstock JK JK JK JK JK\n" + seven, 2, "JK occurs more than 5 times"},
        {"an unknown composition", "composition 3\nwaste QD\nstock\n" + seven, 1, "the composition is 0, 1 or 2"},
        {"an empty file", "", 1, "0 column lines"},
        // A word of the file is quoted escaped and cut short, so a message stays one line of text.
        {"a control byte in a card", "waste Q\x1b[2J\nstock\n" + seven, 1, "\"Q\\x1B[2J\" is not a card"},
        {"a long word", "waste QD\n" + std::string(100, 'X') + "\n", 2,
         "unknown line \"" + std::string(24, 'X') + "...\";"},
    };
    for (const Malformed& m : cases) {
        SCOPED_TRACE(m.name);
        std::istringstream in(m.text);
        solver::Position p;
        solver::DealFileError error;
        ASSERT_FALSE(solver::ParseDealFile(in, &p, &error));
        EXPECT_EQ(error.line, m.line);
        EXPECT_NE(error.message.find(m.says), std::string::npos) << error.message;
    }
}

TEST(DealFile, RepeatedValuesFitTheirComposition) {
    // Four queens of spades in composition 1, two kings of hearts in composition 2.
    const std::string rest = "column\ncolumn\ncolumn\ncolumn\ncolumn\ncolumn\n";
    // `rest` holds six columns and each text adds the seventh. The first has one QS in the waste,
    // two in the stock and one in a column, which composition 0 would refuse at the second.
    for (const std::string& text : {"composition 1\nwaste QS\nstock QS QS\ncolumn QS 3D\n" + rest,
                                    "composition 2\nwaste KH\nstock KH 2C 2C\ncolumn\n" + rest}) {
        std::istringstream in(text);
        solver::Position p;
        solver::DealFileError error;
        EXPECT_TRUE(solver::ParseDealFile(in, &p, &error)) << error.message;
    }
}

// Runs the headless program through the shell and returns all it printed. *status is the raw
// result of std::system, so callers compare it only with zero. A second call in the same test
// overwrites the file, which is harmless because the text is returned by value.
std::string RunHeadless(const std::string& args, int* status) {
    // One file a test: ctest runs the tests of this suite side by side.
    const std::string out =
        testing::TempDir() + "solve-out-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // The order of the redirections matters: standard error is pointed at the file only after
    // standard output is, so error messages land in the returned text too.
    const std::string cmd = std::string(QUILLORY_HEADLESS_BIN) + " " + args + " >" + out + " 2>&1";
    *status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SolveCommand, AMalformedFileGetsOneErrorAndTheOthersAreStillSolved) {
    const std::string good = testing::TempDir() + "solver-good-deal.txt";
    const std::string bad = testing::TempDir() + "solver-bad-deal.txt";
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the program reads them.
    std::ofstream(good) << kOpening;
    std::ofstream(bad) << "waste QD\nstock QH TX\n";
    int status = 0;
    // The bad file goes first, so an answer for the good one shows that the run went on after the
    // error, while the exit status still reports it.
    const std::string out = RunHeadless("--solve " + bad + " " + good, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find(bad + ":2: \"TX\" is not a card"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"file\":\"" + good + "\",\"winnable\":true,\"best\":"), std::string::npos) << out;
}

TEST(SolveCommand, SeedsPrintTheSolversAnswerForTheGamesDeal) {
    int status = 0;
    const std::string out = RunHeadless("--solve-seeds 1 2", &status);
    EXPECT_EQ(status, 0);
    for (int seed : {1, 2}) {
        const solver::Position p = headless::SeedPosition(seed);
        const solver::Answer a = solver::Best(p);
        // Everything but the time taken.
        std::string line = headless::SolveLine(headless::DealName{"", seed, true}, p, a, 0);
        // The time differs from run to run, so the line is cut before it and the rest is looked
        // for as a part of the output.
        line = line.substr(0, line.find(",\"ms\":"));
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
    // A range that runs backwards, from 5 to 1, must be refused with a message and a failing
    // status, not taken as an empty range that succeeds.
    EXPECT_NE(RunHeadless("--solve-seeds 5 1", &status).find("FROM <= TO"), std::string::npos);
    EXPECT_NE(status, 0);
}

// Running out of budget is not an error: the status stays 0, and `winnable` is null rather than
// false, so an undecided deal cannot be taken for a lost one.
TEST(SolveCommand, ATinyBudgetAnswersNull) {
    int status = 0;
    const std::string out = RunHeadless("--solve-seeds 1 1 --budget 1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("\"winnable\":null,\"best\":null,\"winLine\":[],\"bestLine\":[]"), std::string::npos) << out;
}

}  // namespace
