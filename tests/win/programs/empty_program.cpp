// A program that only exists as a file: the version tests copy it as NORVIK.EXE.
int main() { return 0; }
