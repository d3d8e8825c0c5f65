update tDirectory set bitFav = ? where intDirId = ?
