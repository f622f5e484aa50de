namespace furrow::game {
void registerGame() {}
}
