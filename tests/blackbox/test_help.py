"""The "help" command: the command list and the help of every head line, text for text."""

import unittest

from tarvix_driver import after_banner, main, run_script

# Every head with its own detail lines; None marks a head that shares the details of the
# head right after it.
HELP = [
    ("^C", [" Typically the interrupt key stops a search in progress,",
            " makes the move last considered best and returns to the",
            " command prompt"]),
    ("quit", [" quit the program."]),
    ("exit", [" In analysis mode this stops analysis, otherwise it quits the program."]),
    ("help", [" Produces a help blurb corresponding to this list of commands."]),
    ("book", [" add - compiles book.dat from book.pgn",
              " on - enables use of book",
              " off - disables use of book",
              " worst - play worst move from book",
              " best - play best move from book",
              " prefer - default, same as 'book on'",
              " random - play any move from book"]),
    ("version", [" prints out the version of this program"]),
    ("pgnsave FILENAME", [" saves the game so far to the file from memory"]),
    ("pgnload FILENAME", [" loads the game in the file into memory"]),
    ("force", None),
    ("manual", [" Makes the program stop moving. You may now enter moves",
                " to reach some position in the future.",
                " "]),
    ("white", [" Program plays white"]),
    ("black", [" Program plays black"]),
    ("go", [" Computer takes whichever side is on move and begins its",
            " thinking immediately"]),
    ("post", [" Arranges for verbose thinking output showing variation, score,",
              " time, depth, etc."]),
    ("nopost", [" Turns off verbose thinking output"]),
    ("name NAME", [" Lets you input your name. Also writes the log.nnn and a",
                   " corresponding game.nnn file. For details please see",
                   " auxillary file format sections."]),
    ("result", [" Mostly used by Internet Chess server."]),
    ("activate", [" This command reactivates a game that has been terminated automatically",
                  " due to checkmate or no more time on the clock. However, it does not",
                  " alter those conditions. You would have to undo a move or two or",
                  " add time to the clock with level or time in that case."]),
    ("rating COMPUTERRATING OPPONENTRATING",
     [" Inputs the estimated rating for computer and for its opponent"]),
    ("new", [" Sets up new game (i.e. positions in original positions)"]),
    ("time", [" Inputs time left in game for computer in hundredths of a second.",
              " Mostly used by Internet Chess server."]),
    ("hash", [" on - enables using the memory hash table to speed search",
              " off - disables the memory hash table"]),
    ("hashsize N", [" Sets the hash table to permit storage of N positions"]),
    ("memory N", [" Sets the amount of memory used in MegaBytes."]),
    ("nps N", [" Sets the node rate."]),
    ("null", [" on - enables using the null move heuristic to speed search",
              " off - disables using the null move heuristic"]),
    ("xboard", [" on - enables use of xboard/winboard",
                " off - disables use of xboard/winboard"]),
    ("depth N", [" Sets the program to look N ply (half-moves) deep for every",
                 " search it performs. If there is a checkmate or other condition",
                 " that does not allow that depth, then it will not be "]),
    ("level MOVES MINUTES INCREMENT",
     [" Sets time control to be MOVES in MINUTES with each move giving",
      " an INCREMENT (in seconds, i.e. Fischer-style clock)."]),
    ("load", None),
    ("epdload", [" Loads a position in EPD format from disk into memory."]),
    ("save", None),
    ("epdsave", [" Saves game position into EPD format from memory to disk."]),
    ("switch", [" Switches side to move"]),
    ("sd N", [" Sets the program to look N ply (half-moves) deep for every",
              " search it performs. If there is a checkmate or other condition",
              " that does not allow that depth, then it will not be "]),
    ("solve FILENAME", None),
    ("solveepd FILENAME", [" Solves the positions in FILENAME"]),
    ("remove", [" Backs up two moves in game history"]),
    ("undo", [" Backs up one move in game history"]),
    ("usage", [" Display command line syntax"]),
    ("show", [" board - displays the current board",
              " time - displays the time settings",
              " moves - shows all moves using one call to routine",
              " escape - shows moves that escape from check using one call to routine",
              " noncapture - shows non-capture moves",
              " capture - shows capture moves",
              " eval [or score] - shows the evaluation per piece and overall",
              " game - shows moves in game history",
              " pin - shows pinned pieces"]),
    ("test", [" movelist - reads in an epd file and shows legal moves for its entries",
              " capture - reads in an epd file and shows legal captures for its entries",
              " movegenspeed - tests speed of move generator",
              " capturespeed - tests speed of capture move generator",
              " eval - reads in an epd file and shows evaluation for its entries",
              " evalspeed tests speed of the evaluator"]),
    ("bk", [" show moves from opening book."]),
]

COMMAND_LIST = (
    "List of commands: (help COMMAND to get more help)\n"
    "^C  quit  exit  help  book  version  pgnsave  pgnload  force  \n"
    "manual  white  black  go  post  nopost  name  result  activate  \n"
    "rating  new  time  hash  hashsize  memory  nps  null  xboard  \n"
    "depth  level  load  epdload  save  epdsave  switch  sd  solve  \n"
    "solveepd  remove  undo  usage  show  test  bk  \n")


def help_of(head):
    """The expected reply to "help" with a head's text."""
    index = [h for h, _ in HELP].index(head)
    while HELP[index][1] is None:
        index += 1
    return head + "\n" + "".join(line + "\n" for line in HELP[index][1])


def replies(lines):
    stdout, status = run_script(lines, args=["-x"])
    assert status == 0, (stdout, status)
    return after_banner(stdout)


class Help(unittest.TestCase):
    def test_table_has_all_texts(self):
        texts = sum(1 + len(details or []) for _, details in HELP)
        self.assertEqual((len(HELP), texts), (43, 121))

    def test_command_list(self):
        self.assertEqual(replies(["help", "help   ", "\thelp"]), COMMAND_LIST * 3)

    def test_every_head(self):
        heads = [head for head, _ in HELP]
        self.assertEqual(replies(["help " + head for head in heads]),
                         "".join(help_of(head) for head in heads))

    def test_prefixes_take_the_first_head(self):
        cases = [("h", "help"), ("ha", "hash"), ("hashs", "hashsize N"), ("s", "save"),
                 ("solve", "solve FILENAME"), ("sd", "sd N"), ("n", "nopost"),
                 ("na", "name NAME"), ("e", "exit"), ("epd", "epdload"),
                 ("l", "level MOVES MINUTES INCREMENT"), ("lo", "load"), ("force", "force"),
                 ("manual", "manual"), ("^", "^C"),
                 ("rating COMP", "rating COMPUTERRATING OPPONENTRATING")]
        self.assertEqual(replies(["help " + topic for topic, _ in cases]),
                         "".join(help_of(head) for _, head in cases))

    def test_force_shares_the_details_of_manual(self):
        self.assertEqual(replies(["help force"]),
                         "force\n Makes the program stop moving. You may now enter moves\n"
                         " to reach some position in the future.\n \n")

    def test_unknown_topic_prints_the_command_list(self):
        cases = ["book add", "zz", "Quit", "helpme", "depth  N", "sd N extra"]
        self.assertEqual(replies(["help " + topic for topic in cases]),
                         "".join("Help for command %s not found\n\n" % topic + COMMAND_LIST
                                 for topic in cases))

    def test_help_in_console_mode(self):
        stdout, status = run_script(["help quit"])
        self.assertEqual((after_banner(stdout), status),
                         ("White (1) : quit\n quit the program.\nWhite (1) : ", 0))


if __name__ == "__main__":
    main()
