select bitFav from tDirectory where strArtDir = ? order by intDirId
