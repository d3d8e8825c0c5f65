select strArtDir from tDirectory where intDirId = ?
