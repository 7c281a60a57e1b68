// Owner of the benchmarks' shared precompiled header; the program itself does nothing.
int main() { return 0; }
