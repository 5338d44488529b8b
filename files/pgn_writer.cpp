#include "files/pgn_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/game_tags.h"
#include "board/history.h"
#include "files/epd.h"
#include "files/file_handle.h"
#include "files/written_file.h"
#include "state/game_state.h"
#include "state/log_stream.h"
#include "state/program_name.h"

namespace {

constexpr std::size_t LineWidth = 80;
constexpr std::size_t MaxFenTagLength = 82;  // the longest FEN value the reader takes
constexpr std::string_view InitialPositionFields =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Writes text as it is (NUL bytes and all), remembering the last character written.
struct PgnOutput {
    std::FILE* out;
    char last = '\n';
    int error = 0;  // errno of the first write that failed, 0 while none has

    void Put(std::string_view text) {
        if (text.empty()) return;
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() && error == 0)
            error = errno;
        last = text.back();
    }
    void PutTag(std::string_view name, std::string_view value) {
        Put("[");
        Put(name);
        Put(" \"");
        Put(WritableValue(value));
        Put("\"]\n");
    }
    // The [Name "value"] lines of the other tags as the reader kept them, with the same care
    // for the value; a line whose value is left empty goes, as the reader would drop it.
    void PutTagLines(std::string_view lines) {
        while (!lines.empty()) {
            const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
            const std::string_view line = lines.substr(0, end);
            lines.remove_prefix(end);
            const std::size_t open = line.find(" \"");
            if (open == std::string_view::npos || !line.ends_with("\"]\n")) {
                Put(line);
                continue;
            }
            const std::string_view value = line.substr(open + 2, line.size() - open - 5);
            if (!WritableValue(value).empty()) PutTag(line.substr(1, open - 1), value);
        }
    }
    // A value the end of its line cut short may end in backslashes: read back, the last
    // would make the closing quote part of the value, so they are left out. (A blank after
    // them could take a FEN past the length the reader takes.)
    static std::string_view WritableValue(std::string_view value) {
        while (value.ends_with('\\')) value.remove_suffix(1);
        return value;
    }
};

// A loaded tag's value as it can be written, or otherwise when the game has none; a value
// with nothing left to write counts as none, as the reader stores no empty value.
std::string ValueOr(const GameText& text, std::string otherwise) {
    if (!text || PgnOutput::WritableValue(*text).empty()) return otherwise;
    return *text;
}

std::string TodaysDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[40];
    std::snprintf(date, sizeof date, "%4d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return date;
}

// Text of the engine's own as a tag value: a quote or backslash in it would end the value
// early or escape the closing quote. (Values read from a file keep the escapes they had.)
std::string EscapedTagText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The name the player of colour goes by when no tag names it: the engine's own for its
// side, the opponent's for the other.
std::string PlayerName(int colour) {
    if (ComputerSide == colour) return std::string(ProgramName) + " " + RevisionText;
    return EscapedTagText(OpponentName);
}

int PlayerRating(int colour) { return ComputerSide == colour ? ComputerRating : OpponentRating; }

// The position the game started from, as the four FEN position fields: the game's moves
// are taken back on a letter copy of the board, last first.
std::string StartPositionFields() {
    BoardLetters men = CurrentBoardLetters();
    int side = Board.sideToMove, rights = Board.castleRights, ep = Board.epSquare;
    for (int ply = GamePly; ply >= 0; --ply) {
        const PlyRecord& record = GameHistory[ply];
        const MoveWord move = record.move;
        const int from = SourceOf(move), to = TargetOf(move);
        const char mover = men[to];
        const bool white = std::isupper(static_cast<unsigned char>(mover)) != 0;
        const char* own = white ? PieceLetters : PieceLettersLower;
        const char* theirs = white ? PieceLettersLower : PieceLetters;
        men[from] = PromotionOf(move) != 0 ? own[Pawn] : mover;
        men[to] = CapturedOf(move) != 0 ? theirs[CapturedOf(move)] : EmptyLetter;
        if (move & EnPassantFlag) men[white ? to - 8 : to + 8] = theirs[Pawn];
        if (move & CastleFlag) {  // the rook from f back to h, or from d back to a
            const bool king_side = (to & 4) != 0;
            men[king_side ? to + 1 : to - 2] = own[Rook];
            men[king_side ? to - 1 : to + 1] = EmptyLetter;
        }
        side = white ? White : Black;
        rights = record.castleRights;
        ep = record.epSquare;
    }
    return FormatPositionFields(men, side, rights, ep);
}

bool HasFenLine(const GameText& tags) {
    if (!tags) return false;
    for (std::string_view rest = *tags; !rest.empty();) {
        if (rest.starts_with("[FEN \"")) return true;
        const std::size_t line_end = rest.find('\n');
        if (line_end == std::string_view::npos) break;
        rest.remove_prefix(line_end + 1);
    }
    return false;
}

// A game that did not start from the initial position needs its position to be replayed;
// the move counters are added when the value still fits what the reader takes.
void WriteStartPosition(PgnOutput& pgn) {
    if (HasFenLine(GameTags.ExtraTags)) return;
    const std::string fields = StartPositionFields();
    if (fields == InitialPositionFields) return;
    const std::string full = fields + " 0 1";
    pgn.PutTag("FEN", full.size() <= MaxFenTagLength ? full : fields);
}

void WriteTags(PgnOutput& pgn, const char* result) {
    pgn.PutTag("Event", ValueOr(GameTags.Event, ""));
    pgn.PutTag("Site", ValueOr(GameTags.Site, ""));
    pgn.PutTag("Date", ValueOr(GameTags.Date, TodaysDate()));
    pgn.PutTag("Round", ValueOr(GameTags.Round, ""));
    pgn.PutTag("White", ValueOr(GameTags.White, PlayerName(White)));
    pgn.PutTag("Black", ValueOr(GameTags.Black, PlayerName(Black)));
    pgn.PutTag("WhiteELO", ValueOr(GameTags.WhiteElo, std::to_string(PlayerRating(White))));
    pgn.PutTag("BlackELO", ValueOr(GameTags.BlackElo, std::to_string(PlayerRating(Black))));
    const std::string_view result_text(result);
    pgn.PutTag("Result", ValueOr(GameTags.Result, EscapedTagText(result_text.substr(
                                                      0, result_text.find_first_of(" \t{")))));
    if (GameTags.ExtraTags) pgn.PutTagLines(*GameTags.ExtraTags);
    WriteStartPosition(pgn);
}

// A comment as the reader stored it, written so that it reads back the same: an annotation
// that ran straight into a variation or comment gets a blank after it ("$1(2. f4" would read
// as one annotation "$1(2." and a move), and a comment or variation that the end of a file
// left open is closed, so that it cannot swallow the moves written after it.
void WriteComment(PgnOutput& pgn, const GameComment& comment) {
    const std::string_view text = *comment.text;
    std::size_t annotation = 0;  // the first of comment.nagEnds not yet passed
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i + 1;
        std::string after;  // what the reader needs after this piece
        switch (text[i]) {
            case '{':
                end = text.find('}', i);
                if (end == std::string_view::npos) {
                    end = text.size();
                    after = "}";
                } else {
                    ++end;
                }
                break;
            case '(': {
                int depth = 0;
                for (end = i; end < text.size(); ++end) {
                    if (text[end] == '(') ++depth;
                    if (text[end] == ')' && --depth == 0) break;
                }
                if (depth > 0) after.assign(static_cast<std::size_t>(depth), ')');
                else ++end;
                break;
            }
            case ';':
                end = text.find('\n', i);
                end = end == std::string_view::npos ? text.size() : end + 1;
                break;
            case '$':
                while (annotation < comment.nagEnds.size() && comment.nagEnds[annotation] <= i)
                    ++annotation;
                end = annotation < comment.nagEnds.size() ? comment.nagEnds[annotation]
                                                          : std::min(text.find_first_of(" \t\n\f\r", i), text.size());
                if (end < text.size() && std::strchr("({;", text[end]) != nullptr) after = " ";
                break;
            default: break;
        }
        pgn.Put(text.substr(i, end - i));
        pgn.Put(after);
        i = end;
    }
}

void WriteMovetext(PgnOutput& pgn, const char* result) {
    std::string line;
    for (int ply = 0; ply <= GamePly; ++ply) {
        if (ply % 2 == 0) line += std::to_string(ply / 2 + 1) + ". ";
        line += GameHistory[ply].san;
        line += ' ';
        // Every piece ends with a blank, so a line is only ever cut between pieces.
        if (line.size() > LineWidth) {
            const std::size_t cut = line.rfind(' ', LineWidth - 1);
            pgn.Put(std::string_view(line).substr(0, cut));
            pgn.Put("\n");
            line.erase(0, cut + 1);
        }
        if (const GameComment* comment = CommentAfterMove(ply)) {
            pgn.Put(line);
            pgn.Put("\n");
            WriteComment(pgn, *comment);
            if (pgn.last != '\n') pgn.Put("\n");
            line.clear();
        }
    }
    pgn.Put(line);
    pgn.Put(result);
    pgn.Put("\n\n");
}

// Writes the game into file, opened for path (nullptr when it could not be), and closes it.
void WriteGameFile(std::FILE* file, const char* path, const char* result) {
    if (file == nullptr) {
        std::printf("Cannot write to file %s\n", path);
        std::fflush(stdout);
        return;
    }
    const int error = WriteGameAsPgn(file, result);
    CloseWrittenFile(file, path, error);
}

}  // namespace

int WriteGameAsPgn(std::FILE* out, const char* result) {
    PgnOutput pgn{out};
    WriteTags(pgn, result);
    pgn.Put("\n");
    if (GameTags.LeadingComment.text) {
        pgn.Put("\n");
        WriteComment(pgn, GameTags.LeadingComment);
        const bool ends_line = pgn.last == '\n';
        pgn.Put("\n");
        if (!GameTags.LeadingComment.text->empty() && !ends_line) pgn.Put("\n");
    }
    WriteMovetext(pgn, result);
    return pgn.error;
}

void AppendGameAsPgn(const char* path, const char* result) {
    WriteGameFile(std::fopen(path, "a"), path, result);
}

void SaveGameAsNewPgn(const char* path, const char* result) {
    WriteGameFile(CreateNewFile(path), path, result);
}
