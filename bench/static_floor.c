/* The lowest floor of the benchmark: a C program linked statically that starts and ends. It
 * loads no library at all, so that it shows what starting any process costs on the machine. */
int main(void) {
    return 0;
}
