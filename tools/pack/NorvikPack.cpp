/*
 * Turns a command line into one call of the packing, signing, key-making or checking code and its
 * outcome into an exit code. RunNorvikPack answers the help request itself and passes the rest to
 * RunCommand, which splits the arguments with the options that command allows, checks their number
 * and converts option values before calling the command. Mistakes found on the way are thrown as
 * TUsageError and end with 2; other exceptions derived from std::exception end with 1.
 */
#include "NorvikPack.h"

#include "CheckSetup.h"
#include "CommandLine.h"
#include "Console.h"
#include "PackPackage.h"
#include "PackSetup.h"
#include "PasswordCodePage.h"
#include "ToolError.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"
#include "setupdat/Minisign.h"
#include "setupdat/SetupDatHooks.h"

#include <optional>

namespace {
// A raw string, printed as it stands, line breaks and indentation included. It repeats the
// commands, options and exit codes that the functions below implement, so a change there needs one
// here.
const char* const HelpText = R"(NorvikPack: makes and checks what the Norvik installer installs from.

Usage:
  NorvikPack pack-setup DESCRIPTION.xml SETUP.dat [--packages FOLDER]
                        [--key SECRET.key | --signature DESCRIPTION.xml.minisig]
      Stores the XML description as the entry "setup.dat" of a new ZIP
      archive SETUP.dat, encrypted with AES-256 under the container password
      of this build (BuildSettings::ContainerPassword). A description that the
      installer's own reader cannot read is refused.
      --packages: the packages the description names lie in FOLDER (made by
      pack-package); the SHA-256 of each goes into its ZipFile element as
      <Sha256>, replacing one there. The rest of the XML stays byte for byte.
      --key: signs the description with the secret key (NorvikPack keygen, or
      minisign -G -W); the signature is the entry "setup.dat.minisig".
      --signature: stores a signature that minisign made of DESCRIPTION.xml
      (minisign -S -m DESCRIPTION.xml) instead; not with --packages, which
      changes what was signed.
      An installer built with a maker key loads only descriptions that key
      signed, and installs only packages whose SHA-256 the description states.

  NorvikPack sign SETUP.dat --key SECRET.key
      Signs the description in SETUP.dat anew with the secret key.

  NorvikPack keygen SECRET.key PUBLIC.pub
      Makes a new key pair in minisign's files: the secret key unprotected
      (keep it where only the maker can read it), the public key as minisign
      writes it. Prints the build setting NORVIK_MAKER_PUBLIC_KEY for it.
      Existing files are not replaced.

  NorvikPack pack-package FOLDER PACKAGE.zip --password-from SETUP.dat
                          [--code-page 1250]
      Packs every file below FOLDER, sub-folders included, into a new ZIP
      archive PACKAGE.zip. Entry names are the paths relative to FOLDER with
      forward slashes, in UTF-8; sub-folders are entries too. The installer's
      own folders at the top of FOLDER (NorvikInstall.rollback, Backup, in any
      letter case), which an installed folder holds, are left out, one line
      for each. Files are
      deflated and encrypted with AES-256 under the package password of the
      description in SETUP.dat (its Password element, unshifted as the
      installer does). The password's bytes are those of the code page, as
      the installer hands it over in the ANSI code page of the Windows it runs
      on: the package opens only where that is the same code page. 1250, the
      default, is the only one known. A password with a character that the
      code page has no byte for is refused.

  NorvikPack check SETUP.dat [--source FOLDER_OR_URL] [--code-page 1250]
                   [--public-key PUBLIC.pub]
      Reads SETUP.dat with the installer's code, checks its signature against
      the maker key of this build (or the given public key, a minisign .pub
      file or its key line; "none" for no signature check) and prints the
      description's values and its packages. Then fetches every package (its FileName, with
      ".zip" added when the name has no extension) and reads every entry of it
      whole with the package password in the code page, as pack-package
      makes it. Without --source the packages are looked up as an install run
      started beside SETUP.dat does: in LocalPath, or the folder of SETUP.dat
      when LocalPath is empty, then at InstallServer (a folder, or a web
      address that is downloaded from). With --source, only there. One line
      on standard error for each problem: a missing package, a failed
      download, a wrong password, a damaged archive, an unreadable or
      unsigned description, a package whose SHA-256 is not the one the
      description states (or none stated in a signed description), an entry
      of a package that goes into the target folder itself that lies in the
      installer's own folders there.

  NorvikPack --help
      This text.

Exit codes: 0 done and all is well, 1 a failure or problems found, 2 wrong usage.
No command prints a password, neither the container's nor the packages'.
Output is UTF-8.
)";

std::optional<std::wstring> OptionValue(const TCommandArguments& arguments, const wchar_t* name)
{
    // An option that was not given yields nullopt, which differs from one given with an empty
    // value; the commands rely on that to choose their defaults.
    const auto given = arguments.Options.find(name);
    if (given == arguments.Options.end()) return std::nullopt;
    return given->second;
}

// The maker key that --public-key names: "none", a key line, or the text of a .pub
// file (which the key reader takes as it is); without it the build's key.
std::string MakerKeyOption(const std::optional<std::wstring>& given)
{
    if (!given) return BuildSettings::MakerPublicKey;
    // Tested before the key and file readings, so a file that is really called none has to be
    // given with a path, such as ./none.
    if (*given == L"none") return std::string(NoMakerKey);
    const std::string asLine = Utf8FromWide(*given);
    // The value is tried as a key line first and opened as a file only when it does not parse as
    // one.
    if (ParseMinisignPublicKey(asLine)) return asLine;
    const std::optional<std::string> file = ReadFileBytes(*given);
    // A file that cannot be read and one without a key are both wrong usage, so the command ends
    // with 2 before any description is loaded.
    if (!file || !ParseMinisignPublicKey(*file))
        throw TUsageError("--public-key " + asLine + " is neither a minisign public key nor a file holding one");
    return *file;
}

void ExpectPlain(const TCommandArguments& arguments, std::size_t count, const char* command)
{
    // The wording knows just one and two, the counts that the callers pass; another count would
    // need its own text.
    if (arguments.Plain.size() != count)
        throw TUsageError(std::string(command) + " takes " + (count == 1 ? "one file argument" : "two file arguments") +
                          ", not " + std::to_string(arguments.Plain.size()));
}

// Each branch follows the same order: split, count the plain arguments, require or convert
// options, then run. Indexing Plain is valid only after ExpectPlain has confirmed the count. The
// command's own return value becomes the exit code.
int RunCommand(const std::wstring& command, const std::vector<std::wstring>& rest)
{
    if (command == L"pack-setup") {
        // The set lists what this command accepts, so an option that belongs to another command is
        // refused as unknown.
        const TCommandArguments arguments = SplitArguments(rest, {L"--packages", L"--key", L"--signature"});
        ExpectPlain(arguments, 2, "pack-setup");
        // The three options go over by position: packages, key, signature. An absent one arrives
        // as nullopt, and PackSetup receives them as they are.
        return PackSetup(arguments.Plain[0], arguments.Plain[1],
                         {OptionValue(arguments, L"--packages"), OptionValue(arguments, L"--key"),
                          OptionValue(arguments, L"--signature")});
    }
    if (command == L"sign") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--key"});
        ExpectPlain(arguments, 1, "sign");
        const std::optional<std::wstring> key = OptionValue(arguments, L"--key");
        // SplitArguments refuses an option without its value but cannot know that one is
        // mandatory, so that is tested here.
        if (!key) throw TUsageError("sign needs --key SECRET.key");
        return SignSetup(arguments.Plain[0], *key);
    }
    if (command == L"keygen") {
        // With an empty set, anything that starts with "--" is an error for this command.
        const TCommandArguments arguments = SplitArguments(rest, {});
        ExpectPlain(arguments, 2, "keygen");
        return KeyGen(arguments.Plain[0], arguments.Plain[1]);
    }
    if (command == L"pack-package") {
        const TCommandArguments arguments = SplitArguments(rest, {L"--password-from", L"--code-page"});
        ExpectPlain(arguments, 2, "pack-package");
        const std::optional<std::wstring> setupDat = OptionValue(arguments, L"--password-from");
        if (!setupDat) throw TUsageError("pack-package needs --password-from SETUP.dat");
        // Converted before packing begins, and an absent option is handed on as nullopt, so the
        // default is chosen in PasswordCodePage and not here.
        const TPasswordCodePage codePage = PasswordCodePage(OptionValue(arguments, L"--code-page"));
        return PackPackage(arguments.Plain[0], arguments.Plain[1], *setupDat, codePage);
    }
    if (command == L"check") {
        const TCommandArguments arguments =
            SplitArguments(rest, {L"--source", L"--code-page", L"--public-key"});
        ExpectPlain(arguments, 1, "check");
        const TPasswordCodePage codePage = PasswordCodePage(OptionValue(arguments, L"--code-page"));
        // An absent source stays nullopt, which makes CheckSetup use the places named in the
        // description.
        return CheckSetup(arguments.Plain[0], OptionValue(arguments, L"--source"), codePage,
                          MakerKeyOption(OptionValue(arguments, L"--public-key")));
    }
    // Reached only when no branch above matched. Names are compared exactly, so "Check" is as
    // unknown as a misspelling.
    throw TUsageError("unknown command " + Printable(command));
}
}

// The program's own name must not be in the list: element 0 is taken as the command and the rest
// as its arguments.
int RunNorvikPack(const std::vector<std::wstring>& arguments)
{
    // Must precede the tests below, which read arguments[0]. No command at all is wrong usage,
    // whereas asking for help succeeds with 0.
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
        // Handlers are tried in order, so wrong usage has to be caught before the general handler,
        // which would end it with 1 and without the hint at --help.
        PrintProblem(std::string(error.what()) + "; NorvikPack --help tells how to use it");
        return 2;
    } catch (const std::exception& error) {
        PrintProblem(error.what());
        return 1;
    }
}
