#include "NorvikPack.h"

#include "CheckSetup.h"
#include "CommandLine.h"
#include "Console.h"
#include "PackPackage.h"
#include "PackSetup.h"
#include "ToolError.h"

#include <optional>

namespace {
const char* const HelpText = R"(NorvikPack: makes and checks what the Norvik installer installs from.

Usage:
  NorvikPack pack-setup DESCRIPTION.xml SETUP.dat
      Stores the XML description, byte for byte, as the entry "setup.dat" of a
      new ZIP archive SETUP.dat, encrypted with AES-256 under the container
      password of this build (BuildSettings::ContainerPassword). A description
      that the installer's own reader cannot read is refused.

  NorvikPack pack-package FOLDER PACKAGE.zip --password-from SETUP.dat
      Packs every file below FOLDER, sub-folders included, into a new ZIP
      archive PACKAGE.zip. Entry names are the paths relative to FOLDER with
      forward slashes, in UTF-8; sub-folders are entries too. Files are
      deflated and encrypted with AES-256 under the package password of the
      description in SETUP.dat (its Password element, unshifted as the
      installer does). The password's bytes are its UTF-8 encoding, which for
      the plain letters and digits a password should consist of is the same
      in every code page.

  NorvikPack check SETUP.dat [--source FOLDER_OR_URL]
      Reads SETUP.dat with the installer's code and prints the description's
      values and its packages. Then fetches every package (its FileName, with
      ".zip" added when the name has no extension) and reads every entry of it
      whole with the package password. Without --source the packages are
      looked up as an install run started beside SETUP.dat does: in LocalPath,
      or the folder of SETUP.dat when LocalPath is empty, then at InstallServer
      (a folder, or a web address that is downloaded from). With --source,
      only there. One line on standard error for each problem: a missing
      package, a failed download, a wrong password, a damaged archive, an
      unreadable description.

  NorvikPack --help
      This text.

Exit codes: 0 done and all is well, 1 a failure or problems found, 2 wrong usage.
No command prints a password, neither the container's nor the packages'.
Output is UTF-8.
)";

void ExpectPlain(const TCommandArguments& arguments, std::size_t count, const char* command)
{
    if (arguments.Plain.size() != count)
        throw TUsageError(std::string(command) + " takes " + (count == 1 ? "one file argument" : "two file arguments") +
                          ", not " + std::to_string(arguments.Plain.size()));
}

int RunCommand(const std::wstring& command, const std::vector<std::wstring>& rest)
{
    if (command == L"pack-setup") {
        const TCommandArguments arguments = SplitArguments(rest, {});
        ExpectPlain(arguments, 2, "pack-setup");
        return PackSetup(arguments.Plain[0], arguments.Plain[1]);
    }
    if (command == L"pack-package") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--password-from"});
        ExpectPlain(arguments, 2, "pack-package");
        const auto setupDat = arguments.Options.find(L"--password-from");
        if (setupDat == arguments.Options.end()) throw TUsageError("pack-package needs --password-from SETUP.dat");
        return PackPackage(arguments.Plain[0], arguments.Plain[1], setupDat->second);
    }
    if (command == L"check") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--source"});
        ExpectPlain(arguments, 1, "check");
        std::optional<std::wstring> source;
        if (const auto given = arguments.Options.find(L"--source"); given != arguments.Options.end())
            source = given->second;
        return CheckSetup(arguments.Plain[0], source);
    }
    throw TUsageError("unknown command " + Printable(command));
}
}

int RunNorvikPack(const std::vector<std::wstring>& arguments)
{
    if (arguments.empty()) {
        PrintProblem("no command; NorvikPack --help lists them");
        return 2;
    }
    if (arguments[0] == L"--help" || arguments[0] == L"-h" || arguments[0] == L"help") {
        PrintLine(HelpText);
        return 0;
    }
    try {
        return RunCommand(arguments[0], {arguments.begin() + 1, arguments.end()});
    } catch (const TUsageError& error) {
        PrintProblem(std::string(error.what()) + "; NorvikPack --help tells how to use it");
        return 2;
    } catch (const std::exception& error) {
        PrintProblem(error.what());
        return 1;
    }
}
