// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/scripts.h"

#include <type_traits>

namespace match {

namespace {

// Holds the texts of the singles and hardcore matches as tables of lines cut into pieces, and
// fills in one script for a card. A piece is either literal text or a token that stands for a
// field of a participant's record. A draw becomes a script index through kSinglesForDraw or
// kHardcoreForDraw, which are checked here against the lists at compile time. renderScript then
// walks the script's lines and asks tokenValue for each piece that is not literal. The lists are
// constant once built, and pieces hold bare pointers, so their text must last as long as the
// lists, as string literals do.
constexpr Piece lit(const char* text) { return Piece{Token::Literal, text}; }

// The name tokens carry no text of their own: the null pointer is never read, because renderScript
// looks at the token first.
constexpr Piece w1{Token::W1, nullptr};
constexpr Piece w2{Token::W2, nullptr};
// Stands for the second wrestler's finisher, not his name; the first wrestler has no such token,
// so swapping w1 and w2 in a script line is not always possible.
constexpr Piece w2fin{Token::W2FIN, nullptr};
constexpr Piece ref{Token::REF, nullptr};
constexpr Piece ann{Token::ANN, nullptr};

// Every entry of `table` names one of `scripts` scripts, and every script is
// named by some entry: no script is left that no draw reaches.
template <std::size_t N> constexpr bool drawsEveryScript(const int (&table)[N], std::size_t scripts) {
    // First direction: each entry must be a valid index. The test for negative values comes first,
    // so the cast to an unsigned type only sees values it leaves unchanged. With three scripts the
    // entries 0 to 2 pass and a 3 fails.
    for (const int i : table)
        if (i < 0 || static_cast<std::size_t>(i) >= scripts)
            return false;
    // Second direction: each script must turn up in the table. A fourth hardcore script added
    // without a table entry would pass the loop above, but fail here at index 3.
    for (std::size_t script = 0; script < scripts; ++script) {
        // Starts afresh for each script; kept across scripts, one hit would hide the missing ones
        // after it.
        bool drawn = false;
        for (const int i : table)
            drawn = drawn || static_cast<std::size_t>(i) == script;
        // Only a missing script fails. Repeats are allowed, since they are how a table gives a
        // script more weight.
        if (!drawn)
            return false;
    }
    // With no scripts the loop above has nothing to look at, so the result itself asks for at
    // least one.
    return scripts > 0;
}

} // namespace

// Each row is one written line; the literals are kept exactly as the scripts have
// always read, blanks, capitals and misspellings included.
// clang-format off
std::span<const MatchScript> singlesScripts() {
    // Built on the first call and kept until the program ends, which is what keeps the returned
    // span valid. The order matters: the script marked 1 is index 0, the one draw 1 picks, so
    // moving scripts around changes what a given draw writes.
    static const MatchScript scripts[] = {
        // Script 1.
        {
            {w1, lit(" has a armbar on "), w2, lit(".  Hes really grinding it on now!")},
            {w2, lit(" is starting to make a comeback!  He hip tosses "), w1, lit("!")},
            {lit("Wait a Minute, "), w2, lit(" is going out of the ring!  Whats he going to do out there!?")},
            {lit("What the Hell!  "), w2, lit(" Has got a broom from under the ring!!!")},
            {w1, lit(" gets up, he runs toward "), w2, lit("... "), w2, lit(" swings the broom, But he misses, and hits the ref!!")},
            {w2, lit(" goes to the ref and tries to revive him, wait a minute, "), w1, lit(" has got a chair!")},
            {lit("He hits "), w2, lit(" in the head!  OHH the sound of a skull to metal!!!!")},
            {w1, lit(" goes for the cover, but there is no ref!!!!!!!  Wait the ref is coming around!")},
            {lit("1...2...3!!! "), w1, lit(" Wins it!!!  He doesnt deserve that win!!! He cheated!")},
        },
        // Script 2.
        {
            {w2, lit(" throws "), w1, lit(" into the ropes!  "), w2, lit(" dropkicks him!  Hes going for a legdrop now, But "), w1, lit(" moved!!!")},
            {w1, lit(" is in control now!  He starts punching "), w2, lit("!! "), w1, lit(" is ruthless! "), w1, lit(" is going for a Chickenwing!!!")},
            {lit("But "), w2, lit(" escapes, and converts it into a stf!!! Hes really applying the pressure now.  I dont Think "), w1, lit(" can last!")},
            {lit("The Ref Raises "), w1, lit("'s hand, and drops it, 1, he does it again, 2!!! If "), w1, lit("'s hand drops again this match is over!!!")},
            {lit("The Ref raises "), w1, lit("'s arm, and Yea... NO!!! "), w1, lit(" keeps it alive!!!!  He is starting to come back, he gets loose from ")},
            {lit("the stf!!! "), w2, lit(" Punchs him in the face, but to no avail, The fans are chanting "), w1, lit(","), w1, lit(","), w1, lit(".  "), w1, lit(" does a ddt!")},
            {w1, lit("  goes down, and locks on the Figure 4!!!  "), w2, lit(" taps out!!! We Have a winner!!!!")},
            {lit("The Winner is, "), w1},
        },
        // Script 3.
        {
            {lit("The Two wrestlers are in a arm lock, "), w1, lit(" connects with a hiptoss!!! That Had to Hurt!!! "), w2, lit(" is getting back up, ")},
            {w2, lit(" starts punching "), w1, lit(" ... He Throws "), w1, lit(" into the ropes, and BAM, Big dropkick, "), w1, lit(" wont be getting up from that!")},
            {w1, lit(" is out cold!!!!  That was one hell of a Dropkick!!! Wait, "), w1, lit(" is stirring around, He trips "), w2, lit("... He does a mount and punch!")},
            {lit("I think "), w1, lit(" is really mad at "), w2, lit(" hes opening up a can of whoop ass on him!!!  One, Two , Three, Four, Ive lost count... The ref breaks them up")},
            {w2, lit(" is starting to get back up, he slides out of the ring, and wait a minute, hes got a fire extinguisher!!!  Watch out "), w1, lit("!!!!  BAM!  What a shot to the head!!!")},
            {lit("The ref didnt see it!!! "), w2, lit(" is going for the cover, 1...2...3!!!! Its over!!!!")},
            {lit("The Winner, "), w2, lit("... He cheated to win, He doesnt deserve to have his hand raised!!!")},
        },
        // Script 4.
        {
            {w1, lit(" drop kicks "), w2, lit("  "), ref, lit(" runs in to see if "), w2, lit(" is ok, He is, and the match continues")},
            {w2, lit(" gets up, and dodges a running clothesline by "), w1, lit(".  "), w1, lit(" turns around, and gets dropkicked to the mat")},
            {w1, lit(" is getting his ass whipped all over this ring by "), w2, lit("!!!!")},
            {w2, lit(" picks up "), w1, lit(" and sets him on the top rope.  BOOM!!! Top Rope Suplex!!")},
            {w1, lit(" and "), w2, lit(" is out!!!!! "), ref, lit(" is counting, 1...2...3...4...5...6...7...8...9..."), w2, lit(" makes it to his feet")},
            {w1, lit(" is still out!!! "), w2, lit(" goes down by his feet and locks on the figure four, But "), w1, lit(" is knocked out, and does not respond")},
            {ref, lit(" lifts his arm, 1...2...3!!! "), w2, lit(" wins by Knock out!!!")},
            {ann, lit(":  The Winner Via Knockout, "), w2, lit("!!!!!!!!!!!")},
            {}, // the closing empty line
        },
    };
    // The length comes from the array's type, so the check works at compile time although the
    // vectors are filled at run time. Four scripts stand against {0, 1, 2, 3} here; adding or
    // removing one without changing the table stops the build.
    static_assert(drawsEveryScript(kSinglesForDraw, std::extent_v<decltype(scripts)>));
    // The span takes its length from the array and copies nothing.
    return scripts;
}

// Gives the hardcore scripts in the order kHardcoreForDraw counts them. The list has three entries
// but the draw four values, so a draw has to go through the table: draw 4 used directly as index 3
// would read past the end.
std::span<const MatchScript> hardcoreScripts() {
    static const MatchScript scripts[] = {
        // Script 1.
        {
            {w1, lit(" is punching "), w2, lit(" in the face!  "), w2, lit(" is opened up at the beginning of the match!")},
            {w1, lit(" is tearing open that gash in "), w2, lit("'s face!!!  Wait, "), w2, lit(" starts to come back with a lowblow on "), w1, lit("!")},
            {w2, lit(" is going out of the ring!  Whats he going to do out there!?")},
            {lit("What the Hell!  "), w2, lit(" Has got a Hammer from under the ring!!!")},
            {w1, lit(" is layed out in the ring!!! "), w2, lit(" gets in the ring, No, You dont think... He wouldnt.... Oh My God, He just hit "), w1, lit(" in the head with that hammer!!!")},
            {w2, lit(" has really busted open "), w1, lit(", Cmon ref end the match!! My God, Look at the blood in the ring!!! "), w2, lit(" is relentless!!!")},
            {w2, lit(" takes "), w1, lit(" outside the ring!! He sets him on tbe table, OH MY GOD!! "), w2, lit(" just connected with "), w2fin, lit(" through the table!!!!")},
            {w2, lit(" has no remorse!!!  He just pummels "), w1, lit(" with a chained fist.  My God, Look at the blood.  Do the right thing and ring the bell ref!!!")},
            {ref, lit(" is calling for the bell, we have a knock out!!! "), w2, lit(" is the winner!! Wait!!! WAIT Just a minute, "), w1, lit(" is getting up, how the hell!!!")},
            {ref, lit(":  This match will continue!!!")},
            {lit("Oh My God, This match is going to continue.  Wait, the blood soaked "), w1, lit(" has something in his hand... What is that, Wait, he has a pair of Knucks!!")},
            {lit("He just punched "), w2, lit(" in the face, "), w2, lit(" isnt moving... Wait hes taking "), w2, lit(" to the back!!! Someone get a camera back there!!!!")},
            {lit("(back stage)")},
            {w1, lit(" is on a eight foot ladder, Where the hell is "), w2, lit("  Wait look around there down the stair case, there he is!!! Hes laying on a table atleast 50 feet below "), w1},
            {lit("What the hell is "), w1, lit(" going to do now?  No. No, Hes not going to do that... OH MY GOD HE JUMPED!!!  *SMASH* they went through the table, and they are rolling down the stairs!!")},
            {lit("He comes the EMTs thank god!!! Wait, look, "), w1, lit(" is lieing ontop of "), w2, lit("... The Ref goes down for the count... 1...2...3!!!!")},
            {w1, lit(" comes back and wins this thing.  Well, Really there is no winner, Both of them are on the way to the hospital!!!")},
        },
        // Script 2.
        {
            {w1, lit(" has a pair of brass knuckles... Where the hell did he get those from?! Watch out "), w2, lit("!!! Whoa!, "), w1, lit(" missed!")},
            {w2, lit(" kicks "), w1, lit(" in the stomach and sets him up for a powerbomb, What, wait! hes going up top with "), w1, lit(" Oh My GOd!!!")},
            {w2, lit(" is going to powerbomb "), w1, lit(" off the top onto the concrete!! NO! Stop this ref!!!!  Hes sitting him up!!! Someone call 911!")},
            {lit("He is going, Oh My God, He just powerbombed "), w1, lit(" off the top rope over the guardrails into the fourth row!!! Someone is hurt!!!")},
            {lit("Thank god!  Here comes the EMTs!!! Thank god.  A fan is hurt!! "), w1, lit(" Is hurt!! "), w2, lit(" has taken "), w1, lit(" out of this match!!!")},
            {w1, lit(" is on the stretcher while EMTs tend to the fan that was hurt.  It looks like a damn car crash out here!!!!")},
            {lit("The ref is declaring "), w2, lit(" the winner, ")},
            {w2, lit("wins the match! And "), w1, lit(" wins a first class trip to the ICU!!!")},
        },
        // Script 3.
        {
            {lit("The Two wrestlers are in a arm lock, "), w1, lit(" connects with a hiptoss!!! "), w2, lit(" is getting back up, ")},
            {w2, lit(" starts punching "), w1, lit(" ... He Throws "), w1, lit(" threw the ropes..., "), w2, lit(" follows, and what the hell, Hes getting a chair!!")},
            {w1, lit(" better watch out!!  "), w2, lit(" swings, and hits "), w1, lit(" right in the head!!! "), w1, lit(" is out cold!!! "), w2, lit(" picks "), w1, lit(" up and throws him into the ring..")},
            {w2, lit(" is parading around the ring like he has won this match!!!  He hasnt won yet!!! "), w1, lit(" is getting up, my god look at the blood gushing from his head!")},
            {w1, lit(" picks up the chair as "), w2, lit(" turns around... BAM a chair shot, look at the blood running from "), w2, lit("'s face!!! But "), w2, lit(" didnt go down!! ")},
            {w1, lit(" swings again, and again, and again, and agian, And "), w2, lit(" goes down after 5 chairshots, the ref rushes over to see if "), w2, lit(" is able to continue..")},
            {w1, lit(" gets out of the ring, and walks up the ramp way, where is he going???  Wait whats that sound... MY GOD "), w1, lit(" has a corvette from the parking lot!! He cant bring that down here!!!")},
            {w1, lit(" just hit the ring!!! He jumps in the ring and grabs "), w2, lit(" by his head, and throws him over the top rope, and throw the windshield of the car!!! My God, that white car is literally red now!!")},
            {lit("Both of these wrestlers, along with the ring is soaked in blood.  "), w1, lit(" is really starting to turn it up on "), w2, lit(" with those face slams into the windshield!!!")},
            {lit("The Ref rings the bell, "), w1, lit(" is being declared the victor as Paramedics come out to take "), w2, lit(" to the hospital.")},
            {lit("Thank god this is finally over!!!")},
        },
    };
    // The table {0, 1, 2, 0} passes with its second 0, as three scripts are all named and no entry
    // exceeds 2. Taking the third script out would make the entry 2 fail.
    static_assert(drawsEveryScript(kHardcoreForDraw, std::extent_v<decltype(scripts)>));
    return scripts;
}
// clang-format on

QString tokenValue(Token token, const MatchCard& card) {
    using records::StaffField;
    using records::WrestlerField;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a token is added. The commentator has no token and is not read.
    switch (token) {
    // Literal text lives in the piece, not on the card, so this leaves the switch for the empty
    // result at the end.
    case Token::Literal:
        break;
    case Token::W1:
        return card.wrestler1[WrestlerField::Name];
    case Token::W2:
        return card.wrestler2[WrestlerField::Name];
    case Token::W2FIN:
        // An empty field is not replaced by anything: without a finisher the line reads "just
        // connected with", two blanks, "through the table!!!!".
        return card.wrestler2[WrestlerField::Finisher];
    case Token::REF:
        return card.referee[StaffField::Name];
    case Token::ANN:
        return card.announcer[StaffField::Name];
    }
    // Reached for a literal, and it gives the function a result on the path where no case returns.
    return {};
}

// Joins the pieces of each line in order, with no blanks added, so the spacing is up to the
// literals. For a first wrestler named Bob, the pieces "The Winner is, " and w1 give "The Winner
// is, Bob".
QStringList renderScript(const MatchScript& script, const MatchCard& card) {
    QStringList lines;
    // One text comes out per script line, so this is the exact number; the cast turns the vector's
    // unsigned size into Qt's signed one.
    lines.reserve(static_cast<qsizetype>(script.size()));
    for (const ScriptLine& line : script) {
        // A line without pieces leaves this empty.
        QString text;
        // Values are appended and not looked at again, so a name that happens to contain "W1"
        // stays as it is.
        for (const Piece& piece : line)
            text +=
                piece.token == Token::Literal ? QString::fromUtf8(piece.text) : tokenValue(piece.token, card);
        // Empty texts are added too: the last row of singles script 4 becomes the blank line that
        // ends its write-up, nine lines in all.
        lines << text;
    }
    return lines;
}

} // namespace match
