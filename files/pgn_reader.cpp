#include "files/pgn_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "board/board.h"
#include "board/diagram.h"
#include "board/epd_position.h"
#include "board/history.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "files/book.h"
#include "files/file_handle.h"

int ScannerMode = ScanToLoad;
int ResultCode = NoResultCode;

const std::array<std::string_view, 103> StrongPlayerNames = {
    "Carlsen",     "Kasparov",    "Karpov",      "Anand",        "Kramnik",     "Topalov",
    "Fischer",     "Spassky",     "Petrosian",   "Botvinnik",    "Smyslov",     "Capablanca",
    "Alekhine",    "Euwe",        "Lasker",      "Steinitz",     "Korchnoi",    "Ivanchuk",
    "Shirov",      "Gelfand",     "Aronian",     "Caruana",      "Nakamura",    "Giri",
    "Nepomniacht", "Grischuk",    "Mamedyarov",  "Vachier",      "Karjakin",    "Svidler",
    "Leko",        "Adams",       "Short",       "Timman",       "Polgar",      "Morozevich",
    "Radjabov",    "Ponomariov",  "Kasimdzhanov", "Khalifman",   "Bareev",      "Dreev",
    "Beliavsky",   "Tal",         "Bronstein",   "Keres",        "Geller",      "Polugaevsky",
    "Larsen",      "Portisch",    "Hubner",      "Ljubojevic",   "Andersson",   "Ribli",
    "Sax",         "Yusupov",     "Sokolov",     "Salov",        "Kamsky",      "Nikolic",
    "Seirawan",    "Ehlvest",     "Gurevich",    "Yifan",        "Liren",       "Firouzja",
    "Rapport",     "Duda",        "Wojtaszek",   "Vitiugov",     "Jakovenko",   "Tomashevsky",
    "Eljanov",     "Harikrishna", "Vidit",       "Gukesh",       "Praggnanand", "Erigaisi",
    "Abdusattorov", "Dominguez",  "Navara",      "Movsesian",    "Bacrot",      "Dubov",
    "Artemiev",    "Esipenko",    "Fedoseev",    "Andreikin",    "Yangyi",      "Xiangzhi",
    "Tartakower",  "Nimzowitsch", "Rubinstein",  "Reti",         "Marshall",    "Morphy",
    "Anderssen",   "Chigorin",    "Tarrasch",    "Pillsbury",    "Bogoljubov",  "Najdorf",
    "Reshevsky",
};

namespace {

enum ScanState {
    ScanMoves,         // movetext, and the "[" that opens a tag
    ScanTagName,
    ScanTagGap,        // between the name and the value
    ScanTagValue,
    ScanTagTail,       // the closing quote and bracket
    ScanBraceComment,
    ScanVariation,
};

enum TagKind {
    NoTag = 0,
    EventTag = 1,
    SiteTag = 2,
    DateTag = 3,
    RoundTag = 4,
    WhiteTag = 5,
    BlackTag = 6,
    ResultTag = 7,
    WhiteEloTag = 8,
    BlackEloTag = 9,
    WhiteTitleTag = 10,
    BlackTitleTag = 11,
    FenTag = 12,
    OtherTag = 13,
};

struct KnownTag {
    std::string_view name;
    TagKind kind;
};
constexpr KnownTag KnownTags[] = {
    {"White", WhiteTag},       {"Black", BlackTag},           {"Result", ResultTag},
    {"WhiteTitle", WhiteTitleTag}, {"BlackTitle", BlackTitleTag}, {"FEN", FenTag},
    {"Event", EventTag},       {"Site", SiteTag},             {"Date", DateTag},
    {"Round", RoundTag},       {"WhiteElo", WhiteEloTag},     {"BlackElo", BlackEloTag},
};

constexpr std::size_t MaxTagNameLength = 78;
constexpr std::size_t MaxFenLength = 82;
constexpr std::size_t MaxMoveLength = 7;  // what the san field of a game record holds
// Far beyond every length the rules bound or compare: of a move token, a tag name, a FEN
// or a value the book only compares or ignores, no more is held, however long it runs.
constexpr std::size_t MaxHeldTokenLength = 64 * 1024;
constexpr std::size_t WholeToken = std::string::npos;

constexpr int KeepScanning = -1;  // a token's action let the game go on
constexpr int EndOfInput = -1;    // what Peek sees past the last byte

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool IsWhite(int c) { return IsBlank(c) || IsLineEnd(c) || c == '\f'; }
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsNameChar(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsMoveChar(int c) {
    switch (c) {
        case '!': case '#': case '+': case ',': case '=': case '?': case '-': return true;
        default: return IsLetter(c) || IsDigit(c);
    }
}
char LowerCase(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// The unread input, through a window of fixed size: tokens may be longer than the window
// (a comment may run through the whole file), but no rule needs to see further ahead
// than a few characters before it knows which token it has.
struct PgnSource {
    static constexpr std::size_t Size = 1 << 16;
    // How far a rule looks past its first byte: "1/2-1/2", "[White", the blanks of "[ ]".
    static constexpr std::size_t Lookahead = 8;

    std::FILE* stream = nullptr;
    std::string name;  // of the file, for the read-error message
    std::unique_ptr<char[]> bytes = std::make_unique<char[]>(Size);
    std::size_t next = 0, end = 0;  // the unread bytes are [next, end)
    bool drained = false;           // the stream has nothing more to give
    int readError = 0;              // errno of a failed read not yet reported, 0 for none
    int last = '\n';                // the last byte consumed

    void Restart(std::FILE* input, std::string_view inputName) {
        stream = input;
        name = inputName;
        next = end = 0;
        drained = input == nullptr;
        readError = 0;
        last = '\n';
    }

    // Keeps at least `wanted` unread bytes in the window while the stream has them.
    void Fill(std::size_t wanted) {
        if (end - next >= wanted || drained) return;
        std::memmove(bytes.get(), bytes.get() + next, end - next);
        end -= next;
        next = 0;
        while (end < Size && !drained) {
            const std::size_t got = std::fread(bytes.get() + end, 1, Size - end, stream);
            end += got;
            // What came before a failed read is still read; nothing after it is.
            if (std::ferror(stream)) readError = errno != 0 ? errno : EIO;
            if (got == 0 || readError != 0) drained = true;
            if (end - next >= wanted) break;
        }
    }

    // The byte `ahead` places after the next unread one, or EndOfInput.
    int Peek(std::size_t ahead = 0) {
        if (end - next <= ahead) Fill(ahead + 1);
        return end - next > ahead ? static_cast<unsigned char>(bytes[next + ahead]) : EndOfInput;
    }

    bool LooksAt(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (Peek(i) != static_cast<unsigned char>(text[i])) return false;
        return true;
    }

    void Skip(std::size_t count) {
        Fill(count);
        next += count;
        last = static_cast<unsigned char>(bytes[next - 1]);
    }

    // Consumes the bytes for which keep holds, handing them to sink in pieces.
    template <typename Keep, typename Sink>
    void ConsumeWhile(Keep keep, Sink sink) {
        while (Peek() != EndOfInput) {
            std::size_t run = next;
            while (run < end && keep(static_cast<unsigned char>(bytes[run]))) ++run;
            if (run == next) return;
            sink(std::string_view(bytes.get() + next, run - next));
            last = static_cast<unsigned char>(bytes[run - 1]);
            next = run;
            if (run < end) return;
        }
    }
};

void Discard(std::string_view) {}

// Scanner state that lasts from call to call while one input is read.
PgnSource Input;
ScanState State = ScanMoves;
bool AtLineStart = true;
std::string Token;  // the text of a move, tag name or tag value being read

// Per-call state.
int TagSeen = 0;       // a "[" of a tag was read in this call
int MovetextSeen = 0;  // a comment, annotation, move number, run of dots or move was read
int CurrentTagKind = NoTag;
int VariationDepth = 0;
std::array<int, 2> StrongSide = {0, 0};
int MoverSide = White;  // the colour whose move comes next
std::string PendingTagName;

void AppendComment(std::string_view piece) { AppendGameComment(piece); }

// Reads a run of bytes into Token, of which only the first `held` are kept.
template <typename Keep>
void ReadToken(Keep keep, std::size_t held = MaxHeldTokenLength) {
    Token.clear();
    Input.ConsumeWhile(keep, [held](std::string_view piece) {
        if (Token.size() < held) Token.append(piece.substr(0, held - Token.size()));
    });
}

// The comment that AppendGameComment writes to: the leading comment before the first move,
// else the one after the last move (emptied when that move has none yet, for the slot may
// still hold the text of an earlier game's move of that ply).
GameComment& CommentSlot() {
    if (GamePly < 0) return GameTags.LeadingComment;
    GameComment& slot = MoveComments[GamePly];
    if (GameHistory[GamePly].comment == nullptr) slot = GameComment{};
    return slot;
}

void MarkAnnotationEnd() {
    if (ScannerMode != ScanToLoad) return;
    GameComment& slot = CommentSlot();
    slot.nagEnds.push_back(slot.text ? slot.text->size() : 0);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCase(static_cast<unsigned char>(a[i])) != LowerCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int KnownTagKind(std::string_view name) {
    for (const KnownTag& tag : KnownTags)
        if (EqualsIgnoringCase(name, tag.name)) return tag.kind;
    return NoTag;
}

void AppendTagLine(std::string_view name, std::string_view value) {
    std::string line;
    line.append("[").append(name).append(" \"").append(value).append("\"]\n");
    AppendToString(GameTags.ExtraTags, line);
}

// A failed read ends the game as a malformed token would.
int EndOfGameInput() {
    if (Input.readError != 0) {
        std::fprintf(stderr, "Cannot read file %s: %s\n", Input.name.c_str(),
                     std::strerror(Input.readError));
        Input.readError = 0;
        return 1;
    }
    return TagSeen || MovetextSeen ? 1 : 2;
}

// The FEN tag sets the board up as "setboard" does; a malformed one ends the game rather
// than play its moves on a half-built board.
int SetUpFromFenTag(const std::string& value) {
    if (value.size() > MaxFenLength) {
        std::printf("Error: FEN too long: %s\n", value.c_str());
        return 1;
    }
    const int malformed = SetBoardFromEpd(value.c_str());
    ClearUnrealEnPassantSquare();
    if (malformed) {
        std::printf("Error: bad FEN: %s\n", value.c_str());
        return 1;
    }
    MoverSide = Board.sideToMove;
    if (ScannerMode == ScanToLoad) AppendTagLine("FEN", value);
    return KeepScanning;
}

GameText* TagField(int kind) {
    switch (kind) {
        case EventTag: return &GameTags.Event;
        case SiteTag: return &GameTags.Site;
        case DateTag: return &GameTags.Date;
        case RoundTag: return &GameTags.Round;
        case WhiteTag: return &GameTags.White;
        case BlackTag: return &GameTags.Black;
        case ResultTag: return &GameTags.Result;
        case WhiteEloTag: return &GameTags.WhiteElo;
        case BlackEloTag: return &GameTags.BlackElo;
        default: return nullptr;
    }
}

// How much of a tag value is held: all of every value loaded and of the names the book
// searches; of the others only what a comparison with a short text or a length test needs.
std::size_t HeldValueLength() {
    if (CurrentTagKind == FenTag) return MaxHeldTokenLength;
    if (ScannerMode == ScanToLoad) return WholeToken;
    const bool playerName = CurrentTagKind == WhiteTag || CurrentTagKind == BlackTag;
    return playerName ? WholeToken : MaxHeldTokenLength;
}

bool IsTitleOfStrength(std::string_view title) {
    return title == "GM" || title == "IM" || title == "FM";
}

int TagAction(const std::string& value) {
    const bool loading = ScannerMode == ScanToLoad;
    switch (CurrentTagKind) {
        case ResultTag:
            if (value == "1-0") ResultCode = WhiteWon;
            if (value == "0-1") ResultCode = BlackWon;
            if (value == "1/2-1/2") ResultCode = GameDrawn;
            break;
        case WhiteTag:
        case BlackTag:
            if (!loading && IsStrongPlayerName(value))
                StrongSide[CurrentTagKind == WhiteTag ? White : Black] = 1;
            break;
        case WhiteTitleTag:
        case BlackTitleTag: {
            const bool white = CurrentTagKind == WhiteTitleTag;
            if (loading)
                AppendTagLine(white ? "WhiteTitle" : "BlackTitle", value);
            else if (IsTitleOfStrength(value))
                StrongSide[white ? White : Black] = 1;
            break;
        }
        case FenTag: return SetUpFromFenTag(value);
        case OtherTag:
            if (loading) AppendTagLine(PendingTagName, value);
            break;
        default: break;
    }
    if (loading) {
        if (GameText* field = TagField(CurrentTagKind)) *field = value;
    }
    return KeepScanning;
}

int ReportIllegalMove() {
    std::printf("Illegal move: %s\n", Token.c_str());
    return 1;
}

// A move token: played for the side whose turn the movetext says it is.
int MoveAction() {
    MovetextSeen = 1;
    if (Token.size() > MaxMoveLength) {
        std::printf("Error: move too long: %s\n", Token.c_str());
        return 1;
    }
    // The game record has room for a few hundred moves: a longer game loads as far as it
    // fits, and the book takes what it can from it and reads on to its end.
    if (!GameHasRoomForMove()) {
        if (ScannerMode == ScanToBook) return KeepScanning;
        std::printf("Error (game record full): %s\n", Token.c_str());
        return 1;
    }
    // Movetext that gives the move to the other side than the board's (a "..." before a
    // white move) would play a move found for one side as the other's.
    if (MoverSide != Board.sideToMove) return ReportIllegalMove();
    MoveWord move = QuickMoveFromText(Token.c_str());
    if (move == NoMove) {
        // What the quick reading leaves, the move reader answers, with its reports.
        const MoveEntry* entry = ParseMoveText(Token.c_str());
        if (entry == nullptr) return ReportIllegalMove();
        move = entry->move;
    } else {
        // The root list holds an older position's moves; the reader's list of the position
        // before the move would offer "hint" nothing after it, and nor does an empty one.
        MoveListBounds[2] = MoveListBounds[1];
    }
    PlayMove(MoverSide, move);
    if (StrongSide[MoverSide] && BookTallyPosition(ResultCode, MoverSide) == BookTableFull) {
        std::printf("Book full - Failed to add move %s\n", Token.c_str());
        DrawBoardText();
        return 1;
    }
    PlyRecord& record = GameHistory[GamePly];
    std::memcpy(record.san, Token.c_str(), Token.size() + 1);
    record.seconds = 0;  // no engine time to give back on "undo"
    MoverSide ^= 1;
    return KeepScanning;
}

// Rules 37 to 40: a result ends the game, with the white space after it.
int ResultToken(std::size_t length) {
    Input.Skip(length);
    Input.ConsumeWhile(IsWhite, Discard);
    return 0;
}

int ScanMovesToken(int c) {
    if (IsWhite(c)) {
        Input.ConsumeWhile(IsWhite, Discard);
        return KeepScanning;
    }
    switch (c) {
        case '%':  // an escaped line
            Input.ConsumeWhile([](int b) { return !IsLineEnd(b); }, Discard);
            return KeepScanning;
        case '[':
            TagSeen = 1;
            CurrentTagKind = NoTag;
            // The tags of the next game: left in the input for the next call.
            if (MovetextSeen) return 0;
            Input.Skip(1);
            Input.ConsumeWhile(IsBlank, Discard);
            State = ScanTagName;
            return KeepScanning;
        case ';':
            MovetextSeen = 1;
            Input.ConsumeWhile([](int b) { return !IsLineEnd(b); }, AppendComment);
            AppendGameComment("\n");
            return KeepScanning;
        case '{':
            MovetextSeen = 1;
            Input.Skip(1);
            AppendGameComment("{");
            State = ScanBraceComment;
            return KeepScanning;
        case '$':
            MovetextSeen = 1;
            Input.ConsumeWhile([](int b) { return !IsWhite(b); }, AppendComment);
            MarkAnnotationEnd();
            return KeepScanning;
        case '*': return ResultToken(1);
        case '(':
            Input.Skip(1);
            VariationDepth = 1;
            AppendGameComment("(");
            State = ScanVariation;
            return KeepScanning;
        default: break;
    }
    if (c == '1' && Input.LooksAt("1/2-1/2")) return ResultToken(7);
    if (c == '1' && Input.LooksAt("1-0")) return ResultToken(3);
    // "0-1" is a result unless more of a move follows ("0-1x" is a move token).
    if (c == '0' && Input.LooksAt("0-1") && !IsMoveChar(Input.Peek(3))) return ResultToken(3);
    if (c >= '1' && c <= '9') {  // a move number; its value is not used
        MovetextSeen = 1;
        Input.ConsumeWhile(IsDigit, Discard);
        if (Input.Peek() == '.') Input.Skip(1);
        return KeepScanning;
    }
    if (c == '.' && Input.Peek(1) == '.') {
        MovetextSeen = 1;
        MoverSide = Black;
        Input.ConsumeWhile([](int b) { return b == '.'; }, Discard);
        return KeepScanning;
    }
    if (IsLetter(c) || c == '0') {
        ReadToken(IsMoveChar);
        return MoveAction();
    }
    Input.Skip(1);
    std::printf("Illegal character %c in input stream.\n", c);
    return 1;
}

// Prints the one character that starts no token of the state, as the message's text.
int ReportBadCharacter(const char* format, int c) {
    const char text[2] = {static_cast<char>(c), '\0'};
    Input.Skip(1);
    std::printf(format, text);
    return 1;
}

// What no rule of the state matches is copied to standard output.
void EchoCharacter(int c) {
    Input.Skip(1);
    std::putchar(c);
}

int ScanTagNameToken(int c) {
    if (IsNameChar(c)) {
        ReadToken(IsNameChar);
        // A known name counts only as a whole word: "Whites" is another tag.
        CurrentTagKind = KnownTagKind(Token);
        if (CurrentTagKind == NoTag) {
            if (Token.size() > MaxTagNameLength) {
                std::printf("Error, tagname too long: %s", Token.c_str());
                return 1;
            }
            PendingTagName = Token;
            CurrentTagKind = OtherTag;
        }
        State = ScanTagGap;
        return KeepScanning;
    }
    if (c == ']' || IsBlank(c)) {  // an empty tag; the "[" took the blanks after it
        std::size_t blanks = 0;
        while (blanks < PgnSource::Lookahead && IsBlank(Input.Peek(blanks))) ++blanks;
        if (Input.Peek(blanks) == ']') {
            Input.Skip(blanks + 1);
            State = ScanMoves;
            return KeepScanning;
        }
    }
    if (IsLineEnd(c)) {
        Input.Skip(1);
        State = ScanMoves;
        return KeepScanning;
    }
    return ReportBadCharacter("Bad character as tag name: %s\n", c);
}

int ScanTagGapToken(int c) {
    if (IsBlank(c)) {
        Input.ConsumeWhile(IsBlank, Discard);
        if (Input.Peek() == '"') Input.Skip(1);
        State = ScanTagValue;
        return KeepScanning;
    }
    if (c == '\n') {
        EchoCharacter(c);
        return KeepScanning;
    }
    return ReportBadCharacter("Bad character as tag separator: %s\n", c);
}

int ScanTagValueToken(int c) {
    if (IsLineEnd(c)) {  // no value on this line
        Input.Skip(1);
        State = ScanMoves;
        return KeepScanning;
    }
    if (c == '"') {
        // An empty value: the rest of the line goes, and its line ends too when that rest
        // is only the closing bracket.
        Input.Skip(1);
        bool bracket = false, onlyBracket = true;
        Input.ConsumeWhile([](int b) { return !IsLineEnd(b); },
                           [&](std::string_view rest) {
                               for (char b : rest) {
                                   if (b == ']' && !bracket) bracket = true;
                                   else if (bracket || !IsBlank(b)) onlyBracket = false;
                               }
                           });
        if (bracket && onlyBracket) Input.ConsumeWhile(IsLineEnd, Discard);
        State = ScanMoves;
        return KeepScanning;
    }
    // The value runs to the closing quote; a quote after a backslash belongs to it.
    int previous = 0;
    ReadToken(
        [&](int b) {
            const bool in_value = !IsLineEnd(b) && (b != '"' || previous == '\\');
            previous = b;
            return in_value;
        },
        HeldValueLength());
    State = ScanTagTail;
    return TagAction(Token);
}

int ScanTagTailToken(int c) {
    if (IsLineEnd(c)) {
        EchoCharacter(c);
        return KeepScanning;
    }
    Input.ConsumeWhile([](int b) { return !IsLineEnd(b); }, Discard);
    State = ScanMoves;
    return KeepScanning;
}

int ScanBraceCommentToken(int c) {
    if (c == '}') {
        Input.Skip(1);
        AppendGameComment("}");
        State = ScanMoves;
        return KeepScanning;
    }
    if (IsLineEnd(c)) {  // CR LF, LF CR, CR or LF: one line feed
        const int other = c == '\r' ? '\n' : '\r';
        Input.Skip(Input.Peek(1) == other ? 2 : 1);
        AppendGameComment("\n");
        return KeepScanning;
    }
    Input.ConsumeWhile([](int b) { return b != '}' && b != '\r'; }, AppendComment);
    return KeepScanning;
}

int ScanVariationToken(int c) {
    switch (c) {
        case '(':
            Input.Skip(1);
            ++VariationDepth;
            AppendGameComment("(");
            return KeepScanning;
        case ')':
            Input.Skip(1);
            AppendGameComment(")");
            if (--VariationDepth <= 0) State = ScanMoves;
            return KeepScanning;
        case '[': {
            // An unclosed variation ends where a line starts with the next game's tags.
            bool white_tag = AtLineStart;
            for (std::size_t i = 0; white_tag && i < 5; ++i)
                white_tag = LowerCase(Input.Peek(i + 1)) == "white"[i];
            if (white_tag) {
                State = ScanMoves;
                return 0;
            }
            Input.Skip(1);
            AppendGameComment("[");
            return KeepScanning;
        }
        default:
            Input.ConsumeWhile([](int b) { return b != '(' && b != ')' && b != '['; },
                               AppendComment);
            return KeepScanning;
    }
}

int ScanToken() {
    const int c = Input.Peek();
    if (c == EndOfInput) return EndOfGameInput();
    switch (State) {
        case ScanMoves: return ScanMovesToken(c);
        case ScanTagName: return ScanTagNameToken(c);
        case ScanTagGap: return ScanTagGapToken(c);
        case ScanTagValue: return ScanTagValueToken(c);
        case ScanTagTail: return ScanTagTailToken(c);
        case ScanBraceComment: return ScanBraceCommentToken(c);
        case ScanVariation: return ScanVariationToken(c);
    }
    return 1;
}

int ScanGame() {
    TagSeen = 0;
    MovetextSeen = 0;
    CurrentTagKind = NoTag;
    VariationDepth = 0;
    StrongSide = {0, 0};
    ResultCode = NoResultCode;
    MoverSide = White;
    PendingTagName.clear();
    for (;;) {
        const int result = ScanToken();
        AtLineStart = Input.last == '\n';
        if (result != KeepScanning) return result;
    }
}

}  // namespace

void SetPgnInput(std::FILE* stream, std::string_view name) {
    Input.Restart(stream, name);
    State = ScanMoves;
    AtLineStart = true;
    Token = std::string();  // a long token of the last file gives its memory back
}

int ScanPgnGame() {
    try {
        return ScanGame();
    } catch (const std::bad_alloc&) {
        std::printf("Out of memory reading PGN input, goodbye.\n");
        std::fflush(stdout);
        std::exit(2);
    }
}

bool ReplayPgnFile(const char* path) {
    FileHandle file(std::fopen(path, "r"));
    if (!file) {
        std::printf("Cannot open file %s\n", path);
        std::fflush(stdout);
        return false;
    }
    SetPgnInput(file.get(), path);
    ResetToStartPosition();
    ScannerMode = ScanToLoad;
    ScanPgnGame();
    SetPgnInput(nullptr);
    file.reset();
    DrawBoardText();
    std::fflush(stdout);
    return true;
}

void AppendGameComment(std::string_view text) {
    if (ScannerMode != ScanToLoad) return;
    GameComment& slot = CommentSlot();
    AppendToString(slot.text, text);
    if (GamePly >= 0 && slot.text) GameHistory[GamePly].comment = slot.text->data();
}

void AppendToString(GameText& slot, std::string_view text) {
    slot = StringConcat(std::move(slot), text);
}

// Memory exhaustion is not caught here: a text that lost a piece from its middle would be
// corrupt, so the scan ends the process with its message (ScanPgnGame).
GameText StringConcat(GameText a, std::string_view b) {
    if (!a) return std::string(b);
    a->append(b);
    return a;
}

int IsStrongPlayerName(std::string_view name) {
    for (std::string_view fragment : StrongPlayerNames)
        if (name.find(fragment) != std::string_view::npos) return 1;
    return 0;
}
