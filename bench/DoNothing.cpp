// A process that starts and ends at once: the baseline for timing whole runs of plister.
int main()
{
    return 0;
}
